/*
 * Turns the finished run's figures into one counted-up line and, on the total line, pays the run's
 * coins. Both entry points follow the same path: Take reads the figures and may pay, then
 * StartCounting animates what Take left in the fields, so Take has to come first. Since payment is
 * done before the animation, stopping a count loses no coins. Two grant flags keep either half
 * from being paid twice, and isCounting ties the repeating sound to the count.
 */
#include "src/screens/counters/game_over_stats.hpp"

#include <array>

#include "engine/render/sprite_font.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/format/display_format.hpp"

namespace game {

namespace {
constexpr float kCountStep = 0.025f;
constexpr float kMultiplierStep = 0.05f;
constexpr float kStepWait = 0.01f;
constexpr float kSoundEvery = 0.075f;
constexpr float kTotalRecountWait = 0.5f;
constexpr float kLineRecountWait = 0.25f;
}  // namespace

const char* GameOverStats::CounterTypeName(CounterType type) {
  static constexpr std::array<const char*, 6> kNames{"totalScore",    "totalDistance",         "timeAbove100mph",
                                                     "timeOppositeDirection", "closeOvertakes", "timeStunts"};
  // The names stand in the order of the enum's values, so a new type needs its name at the same
  // position; a value past the end gives an empty string.
  const auto index = static_cast<std::size_t>(type);
  return index < kNames.size() ? kNames[index] : "";
}

void GameOverStats::Awake() {
  if (GameplayController* run = GameplayController::Instance())
    run->eventEndGame.Add(this, [this](GameplayController::EndGameType type) { UpdateCounter(type); });
}

void GameOverStats::Take(bool grant, bool recount) {
  // Defaults for what the switch may leave unset: the overtakes line sets no format and so counts
  // in "F0", and a missing score keeper leaves the count at 0.
  count = 0.0f;
  stringFormat = "F0";
  const PluginsBinding* bridge = PluginsBinding::Instance();
  multiplier = bridge ? bridge->GetCoinsMultiplier() : 1;  // a missing bridge counts once
  const PlayerVehicleControler* score = PlayerVehicleControler::Instance();
  if (!score) {
    engine::Debug::LogError("GameOverStats: no score keeper; the line shows 0 and grants nothing");
    coinsCount = 0.0f;
    return;
  }
  switch (counterType) {
    case CounterType::totalScore:
      count = score->Score();
      // The multiplier enters the coins of the total line alone; the other lines show their own
      // coins unmultiplied.
      coinsCount = static_cast<float>(score->CoinsTotal() * multiplier);
      stringFormat = "N0";
      break;
    case CounterType::totalDistance:
      count = score->RealDistance();
      coinsCount = static_cast<float>(score->DistanceCoins());
      stringFormat = "F2";
      break;
    case CounterType::timeAbove100mph:
      count = score->HighSpeedTime();
      coinsCount = static_cast<float>(score->HighSpeedCoins());
      stringFormat = "F1";
      break;
    case CounterType::timeOppositeDirection:
      count = score->OpposingLaneTime();
      coinsCount = static_cast<float>(score->OpposingLaneCoins());
      stringFormat = "F1";
      break;
    case CounterType::closeOvertakes:
      count = static_cast<float>(score->CloseOvertakesTotal());
      coinsCount = static_cast<float>(score->CloseOvertakesCoins());
      break;
    case CounterType::timeStunts:
      count = score->StuntsTime();
      coinsCount = static_cast<float>(score->StuntsCoins());
      stringFormat = "F1";
      break;
  }
  if (counterType != CounterType::totalScore || !grant) return;
  float g = coinsCount;
  // With 150 coins and a multiplier of 1, the first count pays 150. After the video the multiplier
  // is 2, so the line shows 300 but half of it, 150, is paid now, making 300 in all.
  if (bridge && bridge->DoubleYourCoinsForVideoAd()) g /= 2.0f;  // the first half came with the first count
  CoinsManager* wallet = CoinsManager::Instance();
  const auto coins = DisplayFormat::Truncate(g);
  // The grant flag is set only past this check, so a run end without a wallet leaves the grant
  // open for the next one.
  if (!wallet || !coins) {
    if (!wallet) engine::Debug::LogError("GameOverStats: no coin wallet; the run's coins are not granted");
    return;
  }
  (recount ? secondGrantDone_ : firstGrantDone_) = true;
  wallet->IncreaseCoins(*coins, false);
  wallet->SaveMyCoins();
  granted_ += *coins;
}

void GameOverStats::UpdateCounter(GameplayController::EndGameType) {
  // The end-of-run saves (coins and scores) go together.
  engine::Settings::WriteGroup group;
  Take(!firstGrantDone_, false);
  // Stopped by name before it starts again, so that two counts never write to the same labels at
  // once.
  StopRoutine("StartCounting");
  StartRoutine("StartCounting", StartCounting(false));
  if (counterType == CounterType::totalScore) {
    StopRoutine("SoundRoutine");
    StartRoutine("SoundRoutine", SoundRoutine());
  }
}

void GameOverStats::RefresCounter() {
  engine::Settings::WriteGroup group;
  // The second half is due only once the first has been paid, and only once; a further recount
  // repeats the animation without paying.
  Take(firstGrantDone_ && !secondGrantDone_, true);
  StopRoutine("StartCounting");
  StartRoutine("StartCounting", StartCounting(true));
  if (counterType == CounterType::totalScore) {
    StopRoutine("SoundRoutine");
    StartRoutine("SoundRoutine", SoundRoutine());
  }
}

engine::Routine GameOverStats::WaitForSec(float seconds) {
  // Polls the real-time clock once per frame, so a positive wait takes at least one frame: at 60
  // frames a second a 0.01 s wait really lasts about 0.017 s. A wait of 0 ends at once.
  const float until = engine::Time::RealtimeSinceStartup() + seconds;
  while (engine::Time::RealtimeSinceStartup() < until) co_await engine::EndOfFrame{};
}

engine::Routine GameOverStats::CountUp(engine::SpriteFont* font, float to, const std::string& format) {
  // The label is held as a reference and checked after each wait, because it may be destroyed
  // while the count runs. The format is held by reference too and must outlive the routine;
  // awaiting the call in the same expression keeps a temporary such as "N0" alive.
  const engine::Ref<engine::SpriteFont> label = font;
  for (float s = 0.0f; s < 1.0f; s += kCountStep) {
    if (engine::SpriteFont* shown = label.Get()) shown->text = DisplayFormat::Format(format, engine::Mathf::Lerp(0.0f, to, s));
    co_await WaitForSec(kStepWait);
  }
  // The loop stops short of 1, so the exact final value is written here.
  if (engine::SpriteFont* shown = label.Get()) shown->text = DisplayFormat::Format(format, to);
}

engine::Routine GameOverStats::StartCounting(bool recount) {
  isCounting = true;
  if (!recount) {
    if (engine::SpriteFont* font = counter.Get()) font->text = DisplayFormat::Format(stringFormat, 0.0);
    if (engine::SpriteFont* font = coinsCounter.Get()) font->text = "0";
    if (engine::SpriteFont* font = coinsMultiplier.Get()) font->text.clear();
    co_await WaitForSec(waitForStartCount);
    co_await CountUp(counter.Get(), count, stringFormat);
  } else {
    // A recount leaves the statistic as it stands and pauses before going on; the total line then
    // counts its coins again, while the other lines go straight to the multiplier.
    co_await WaitForSec(counterType == CounterType::totalScore ? kTotalRecountWait : kLineRecountWait);
  }
  if (!recount || counterType == CounterType::totalScore) co_await CountUp(coinsCounter.Get(), coinsCount, "N0");
  // A multiplier of 1 is not shown. The steps stop short of the full value and rely on rounding:
  // for 2 the last one is about 1.95, shown as "X2".
  if (multiplier >= 2 && coinsMultiplier) {
    for (float s = 0.0f; s < 1.0f; s += kMultiplierStep) {
      if (engine::SpriteFont* font = coinsMultiplier.Get())
        font->text = "X" + DisplayFormat::F(engine::Mathf::Lerp(1.0f, static_cast<float>(multiplier), s), 0);
      co_await WaitForSec(kStepWait);
    }
  }
  isCounting = false;
}

engine::Routine GameOverStats::SoundRoutine() {
  // Plays at least once, then repeats until StartCounting clears the flag, which also covers the
  // wait before the figures move.
  do {
    if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::TakeAmmo);
    co_await WaitForSec(kSoundEvery);
  } while (isCounting);
}

}  // namespace game
