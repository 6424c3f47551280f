/*
 * Keeps one label in step with a live value of the run. Each frame Update resolves the source,
 * Measure reduces its value to an on/off state and an integer key, and the text is rebuilt only
 * when one of them has changed in a way that shows. Measure and WriteText must agree on unit,
 * decimals and rounding for each counter, or the label would go stale or be rewritten for nothing.
 * A missing source is searched for again on later frames, so a counter may start before it.
 */
#include "src/screens/counters/hud_stats.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/render/sprite_font.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/format/display_format.hpp"

namespace game {

namespace {

// A key that changes exactly when the value's text in `decimals` fixed decimals can (the fixed
// formats round halves away from zero).
std::int64_t KeyOf(float value, double scale) {
  // NaN and infinity cannot be converted to an integer, so they share one reserved key, which also
  // differs from the INT64_MIN that shownKey_ starts with.
  if (!std::isfinite(value)) return INT64_MIN + 1;
  // With two decimals the scale is 100: 2.414 gives 241, and the key moves on near 2.415, where
  // the text does.
  return static_cast<std::int64_t>(std::round(static_cast<double>(value) * scale));
}

// The key of a whole-number text, rounded as that text is (halves to even).
std::int64_t WholeKeyOf(float value) {
  // 2.5 gives 2 here, as in the text. Rounding it to 3 would change the key too early and then
  // miss the text's own change from 2 to 3 just above 2.5.
  const std::optional<int> shown = DisplayFormat::RoundHalfEven(value);
  return shown ? *shown : INT64_MIN + 1;
}

// The source's target, searched for (T::Instance()) while it has none.
template <typename T>
const T* Found(engine::Ref<T>& source) {
  // The engine reference is tested first, so the search through Instance() runs only while the
  // target is missing or gone.
  if (const T* live = source.Get()) return live;
  source = T::Instance();
  return source.Get();
}

void AppendSeconds(std::string& out, float value) {
  DisplayFormat::AppendF(out, value, 1);
  out += " SEC";
}

// A whole number as std::to_string writes it, then the two texts.
void AppendWhole(std::string& out, int value, std::string_view first, std::string_view second) {
  // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
  // writes no terminator, hence the append up to the end pointer it returns.
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  out += first;
  out += second;
}

}  // namespace

const char* HUDStats::CounterTypeName(CounterType type) {
  static constexpr std::array<const char*, 8> kNames{"score", "speed", "distance", "highSpeed",
                                                     "opposingLane", "timeToEnd", "comboUI", "stunts"};
  const auto index = static_cast<std::size_t>(type);
  return index < kNames.size() ? kNames[index] : "";
}

void HUDStats::Awake() {
  // Hidden to match lastState, which starts as false; SetState touches the object only when the
  // state changes.
  if (engine::GameObject* optional = disableWhenCounterIsInactive.Get()) optional->SetActive(false);
}

void HUDStats::Start() {
  SetMphOrKmh();
  FindSources();
}

void HUDStats::FindSources() {
  Found(score_);
  Found(bike_);
  Found(run_);
}

HUDStats::Sources HUDStats::Resolve() {
  // Looked up once per frame (nothing here destroys objects), and only the source the counter
  // reads: the others are read nowhere else.
  Sources from{};
  switch (counterType) {
    case CounterType::speed: from.bike = Found(bike_); break;
    case CounterType::timeToEnd: from.run = Found(run_); break;
    default: from.score = Found(score_); break;
  }
  return from;
}

void HUDStats::SetMphOrKmh() {
  const PluginsBinding* bridge = PluginsBinding::Instance();
  // A missing bridge counts as miles. The source values are taken as miles, so kilometres need
  // just the factor: a speed of 100 shows as "161 KMH" (160.9344 rounded).
  if (!bridge || bridge->CanUseMph()) {
    distanceUnit = "MI";
    speedUnit = "MPH";
    speedModifier = 1.0f;
  } else {
    distanceUnit = "KM";
    speedUnit = "KMH";
    speedModifier = kKilometresPerMile;
  }
}

void HUDStats::Measure(const Sources& from, bool& state, std::int64_t& key) const {
  const PlayerVehicleControler* score = from.score;
  const PlayerVehicleController* bike = from.bike;
  const GameplayController* run = from.run;
  state = false;
  key = 0;
  switch (counterType) {
    case CounterType::score:
      // Score, speed and distance are on even without a source, and then show zero.
      state = true;
      key = score ? WholeKeyOf(score->Score()) : 0;
      break;
    case CounterType::speed:
      state = true;
      key = bike ? WholeKeyOf(bike->speed * speedModifier) : 0;
      break;
    case CounterType::distance:
      state = true;
      key = score ? KeyOf(score->RealDistance() * speedModifier, 100.0) : 0;
      break;
    case CounterType::highSpeed:
      // The time is read only while the streak is on; while it is off the key stays 0 and is not
      // compared.
      state = score && score->HighSpeedDrive();
      key = state ? KeyOf(score->PassedHighSpeedTime(), 10.0) : 0;
      break;
    case CounterType::opposingLane:
      state = score && score->OpposingLaneDrive();
      key = state ? KeyOf(score->PassedOpposingLaneTime(), 10.0) : 0;
      break;
    case CounterType::timeToEnd:
      // A time of -1 means there is none to show, so it turns the counter off, as does a missing
      // run.
      key = run ? run->GetTimeToEndLevel() : -1;
      state = key != -1;
      break;
    case CounterType::comboUI:
      key = score ? score->CloseOvertakesCombo() : 0;
      // A combo is shown from 2 upwards; a single overtake leaves the counter off.
      state = key > 1;
      break;
    case CounterType::stunts:
      state = score && score->StuntsDrive();
      key = state ? KeyOf(score->PassedStuntsTime(), 10.0) : 0;
      break;
  }
}

void HUDStats::WriteText(const Sources& from, std::string& out) const {
  const PlayerVehicleControler* score = from.score;
  const PlayerVehicleController* bike = from.bike;
  const GameplayController* run = from.run;
  out.clear();
  switch (counterType) {
    case CounterType::score:
      if (const auto shown = DisplayFormat::RoundHalfEven(score ? score->Score() : 0.0f))
        DisplayFormat::AppendN0(out, *shown);
      break;
    case CounterType::speed:
      if (const auto shown = DisplayFormat::RoundHalfEven(bike ? bike->speed * speedModifier : 0.0f))
        AppendWhole(out, *shown, " ", speedUnit);
      break;
    case CounterType::distance:
      DisplayFormat::AppendF(out, score ? score->RealDistance() * speedModifier : 0.0f, 2);
      out += ' ';
      out += distanceUnit;
      break;
    // The score is used without a null check here and in the other two streak cases: Update calls
    // this only when Measure, given the same sources, reported the state as on, which requires a
    // score. Keep that order if this is called from elsewhere.
    case CounterType::highSpeed: AppendSeconds(out, score->PassedHighSpeedTime()); break;
    case CounterType::opposingLane: AppendSeconds(out, score->PassedOpposingLaneTime()); break;
    case CounterType::timeToEnd: AppendWhole(out, run ? run->GetTimeToEndLevel() : -1, " SEC", {}); break;
    case CounterType::comboUI: DisplayFormat::AppendF(out, score ? score->CloseOvertakesCombo() : 0, 0); break;
    case CounterType::stunts: AppendSeconds(out, score->PassedStuntsTime()); break;
  }
}

void HUDStats::Update() {
  const Sources from = Resolve();
  bool state = false;
  std::int64_t key = 0;
  Measure(from, state, key);
  // While the counter stays off, a changing key does not matter; while it stays on, an equal key
  // means equal text. A switch of state always goes on, so a streak that returns gets fresh text
  // even if its key is the old one.
  if (state == lastState && (!state || key == shownKey_)) return;
  shownKey_ = key;
  // The text is written into a buffer whose room is reused, then shown.
  text_.clear();
  if (state) WriteText(from, text_);
  SetState(state, text_);
}

void HUDStats::SetState(bool state, const std::string& count) {
  // The object is switched before the empty-text return below, so a counter turning off is still
  // hidden although it comes with no text.
  if (state != lastState) {
    if (engine::GameObject* optional = disableWhenCounterIsInactive.Get()) optional->SetActive(state);
    lastState = state;
  }
  if (!state || count.empty()) return;  // a value that converts to nothing keeps the last text
  if (engine::SpriteFont* font = counter.Get()) font->text = count;
}

}  // namespace game
