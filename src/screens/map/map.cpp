/*
 * The path is built as a chain: AddElement takes an element from a pool, places it where the last
 * one ended and stores the new end, so levels must be added in ascending order. Awake fills the
 * pools and Start lays out the first stretch around the current level. After a run, ShowAniamted
 * adds one level and starts Showing, which moves the pin from the previous level to the current
 * one and, at a stage change, folds the card away and opens it again with new content. Elements
 * are found by level number through mapElements_.
 */
#include "src/screens/map/map.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_rect.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/map/level_display.hpp"
#include "src/screens/map/map_element.hpp"
#include "src/screens/user_interface.hpp"
#include "src/touchui/scroll_rect_snapping.hpp"

namespace game {

namespace {

// The connector hangs this far above its stage point.
constexpr engine::Vector2 kConnectorRaise{0.0f, 50.0f};

void Warn(const std::string& what) { engine::Debug::LogWarning("Map: " + what); }

// The parent itself is left out even if it carries a MapElement, so the pool holds only elements
// below it.
std::vector<engine::Ref<MapElement>> ElementsUnder(const engine::Ref<engine::Transform>& parent) {
  std::vector<engine::Ref<MapElement>> pool;
  if (engine::Transform* root = parent.Get())
    for (MapElement* element : root->GetGameObject().GetComponentsInChildren<MapElement>(true))
      if (&element->GetGameObject() != &root->GetGameObject()) pool.emplace_back(element);
  return pool;
}

void SetScale(engine::RectTransform* rect, float scale) {
  if (rect) rect->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

// Start depends on the curve length and the pools prepared here.
void Map::Awake() {
  curveTime_ = curve.LastKeyTime();
  lines_ = ElementsUnder(linesParent);
  points_ = ElementsUnder(pointsParent);
  SetShown(closeButton, false);
  SetShown(loading, true);
}

void Map::Start() {
  if (LevelDisplays::LevelDisplay* card = levelDisplay.Get()) card->Show();
  // Centres the stretch on the current level but never starts below level 1. With 50 elements,
  // level 40 lays out 15 to 64 and level 10 lays out 1 to 50.
  const int first = std::max(Values::level.Value() - elements / 2, 1);
  for (int i = 0; i < elements; ++i) AddElement(first + i);
}

void Map::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* each = object.Get()) each->SetActive(shown);
}

// Guards the division and the modulo in AddElement against zero. The warning is given once, since
// Start alone would otherwise repeat it for each element.
bool Map::FrequencyUsable() {
  if (frequency > 0) return true;
  if (!frequencyReported_) {
    frequencyReported_ = true;
    Warn("frequency " + std::to_string(frequency) + " is not positive; no level is laid out");
  }
  return false;
}

MapElement* Map::TakeElement(std::vector<engine::Ref<MapElement>>& pool, std::size_t& index,
                             const engine::Ref<engine::Transform>& parent) {
  // Destroyed elements are dropped first, so the front entry can be used as the template for a
  // copy.
  std::erase_if(pool, [](const engine::Ref<MapElement>& each) { return !each; });
  if (index >= pool.size()) {
    if (pool.empty()) return nullptr;
    MapElement* first = pool.front().Get();
    engine::GameObject* copy = engine::Instantiate(first->GetGameObject(), first->GetTransform().Position(),
                                                   first->GetTransform().Rotation(), parent.Get());
    MapElement* element = copy ? copy->GetComponent<MapElement>() : nullptr;
    if (!element) return nullptr;
    pool.emplace_back(element);
    // Points the index at the new copy, so the return below hands it out and moves past it.
    index = pool.size() - 1;
  }
  // The index only moves forward; an element that was handed out is not reused for another level.
  return pool[index++].Get();
}

void Map::AddElement(int level) {
  if (!FrequencyUsable()) return;
  const float step = curveTime_ / static_cast<float>(frequency);
  // The sample wraps after one period: with a frequency of 50, level 48 reads step 49 and level 49
  // reads step 0 again. The direction is the rise since the previous sample over one step of
  // width.
  const float y = curve.Evaluate(step * static_cast<float>((level + 1) % frequency));
  const engine::Vector2 direction{step, y - lastValue_};
  lastValue_ = y;
  // Levels 1, 6, 11 and so on open a stage and take a stage point; the others take a segment.
  const bool stagePoint = (level - 1) % 5 == 0;
  MapElement* element = stagePoint ? TakeElement(points_, pointsIndex_, pointsParent)
                                   : TakeElement(lines_, linesIndex_, linesParent);
  if (!element) {
    Warn(std::string("no ") + (stagePoint ? "stage point" : "segment") + " to lay out level " + std::to_string(level));
    return;
  }
  mapElements_[level] = element;
  if (direction.SqrMagnitude() == 0.0f) Warn("level " + std::to_string(level) + " has no direction; it keeps its place");
  // The returned end point is the start of the next element, and lastRotation_ is passed along for
  // an element that cannot derive its own.
  lastPosition_ = element->SetElement(lastPosition_, direction, lastRotation_);
  const int current = Values::level.Value();
  // Each stage point up to the current level takes the connector over, so the last one keeps it:
  // at level 13 it passes from 1 to 6 to 11.
  if (stagePoint && level <= current) HangConnector(*element);
  element->SetState(current, level);
  lastLevel_ = level;
  if (level == current) {
    PlacePin(*element);
    ScrollRectSnapping* view = scrollRectSnapping.Get();
    // The pin has to be placed before this, because the view jumps to the pin's position.
    if (engine::RectTransform* pin = playerPin.Get(); view && pin) view->SnapToInstant(pin->GetTransform());
  }
}

MapElement* Map::ElementOf(int level) const {
  const auto found = mapElements_.find(level);
  return found == mapElements_.end() ? nullptr : found->second.Get();
}

// The connector hangs from the stage point up to the bottom of the card; its width is kept.
void Map::HangConnector(const MapElement& point) {
  engine::RectTransform* connector = lineToLevelDisplay.Get();
  engine::RectTransform* pointRect = point.Rect();
  if (!connector || !pointRect) return;
  // The connector is moved first because its height is measured from its own bottom edge at the
  // new place.
  connector->SetAnchoredPosition(pointRect->AnchoredPosition() + kConnectorRaise);
  const LevelDisplays::LevelDisplay* card = levelDisplay.Get();
  if (const engine::RectTransform* cardRect = card ? card->Rect() : nullptr) {
    const float bottom = engine::ScreenRectOf(*connector).min.y;
    connector->SetSizeDelta({connector->SizeDelta().x, engine::ScreenRectOf(*cardRect).min.y - bottom});
  }
}

void Map::PlacePin(const MapElement& element) {
  engine::RectTransform* pin = playerPin.Get();
  if (!pin || !element.Rect()) return;
  pin->SetAnchoredPosition(element.Rect()->AnchoredPosition() + element.Offset());
  pin->GetTransform().SetLocalRotation(element.Rotation());
}

void Map::Show(std::function<void()> callback) {
  if (LevelDisplays::LevelDisplay* card = levelDisplay.Get()) card->Show();
  SetShown(closeButton, false);
  SetShown(loading, true);
  SetActive(true, false, std::move(callback));
}

// Relies on Start having laid out the path, since the added level follows lastLevel_. One more
// level per call keeps the path ahead of the player.
void Map::ShowAniamted() {
  SetActive(true);
  SetShown(loading, false);
  SetShown(closeButton, false);
  AddElement(lastLevel_ + 1);
  StartRoutine("Showing", Showing());
}

void Map::ShowContinue() {
  SetShown(loading, false);
  SetShown(closeButton, true);
}

// During a restart the call ends with FinalizeRestarting and no fade-out is started here.
void Map::Hide() {
  game::UserInterface* screens = game::UserInterface::Instance();
  if (screens && screens->Restarting()) {
    screens->FinalizeRestarting();
    return;
  }
  SetActive(false);
}

// Runs on unscaled time, so a changed time scale does not affect it; at speed 2 it takes about
// half a second. Without a rect it still waits that long.
engine::Routine Map::ScaleCard(engine::RectTransform* rect, float from, float to) {
  for (float d = 0.0f; d <= 1.0f;) {
    d += engine::Time::UnscaledDeltaTime() * levelDisplayAnimationSpeed;
    SetScale(rect, engine::Mathf::Lerp(from, to, d));
    co_await engine::NextFrame{};
  }
}

engine::Routine Map::Showing() {
  co_await engine::WaitForSecondsRealtime{showHideDelay};
  // The level value is expected to have moved on already: the ride goes from the level before it
  // to this one. Level 1 has no predecessor, so only the close button appears.
  const int key = Values::level.Value();
  MapElement* previous = ElementOf(key - 1);
  MapElement* target = ElementOf(key);
  if (key == 1 || !previous || !target) {
    if (key != 1) Warn("level " + std::to_string(key) + " or the one before is not laid out; the pin stays");
    SetShown(closeButton, true);
    co_return;
  }
  // Elements are looked up again through these references after each wait, as one may be destroyed
  // between frames.
  const engine::Ref<MapElement> previousRef(previous);
  const engine::Ref<MapElement> targetRef(target);
  const bool newStage = (key - 1) % 5 == 0;
  LevelDisplays::LevelDisplay* card = levelDisplay.Get();
  engine::RectTransform* cardRect = card ? card->Rect() : nullptr;
  engine::RectTransform* connector = lineToLevelDisplay.Get();
  if (newStage) {
    if (cardRect && connector && RectPlacement()) {
      const engine::ScreenRect map = engine::ScreenRectOf(*RectPlacement());
      const float width = map.Size().x;
      // Moves the pivot to the connector's place across the map, so the card shrinks towards it. A
      // map from 0 to 1000 with the connector at 300 gives 0.3; height 0 keeps the bottom edge
      // fixed.
      if (width > 0.0f) cardRect->SetPivot({(engine::ScreenRectOf(*connector).Center().x - map.min.x) / width, 0.0f});
    }
    co_await ScaleCard(cardRect, 1.0f, 0.0f);
    co_await ScaleCard(connector, 1.0f, 0.0f);
  }
  ScrollRectSnapping* view = scrollRectSnapping.Get();
  if (MapElement* to = targetRef.Get(); view && to) view->SnapTo(to->GetTransform());
  engine::RectTransform* pin = playerPin.Get();
  // Position and rotation are captured once, so each frame blends from the same start instead of
  // from the pin's last place.
  const engine::Vector2 start = pin ? pin->AnchoredPosition() : engine::Vector2{};
  const engine::Quaternion startRotation = pin ? pin->GetTransform().LocalRotation() : engine::Quaternion::Identity();
  bool switched = false;
  for (float d = 0.0f; d <= 1.0f;) {
    d += engine::Time::UnscaledDeltaTime() * rideSpeed;
    MapElement* to = targetRef.Get();
    if (pin && to && to->Rect()) {
      pin->SetAnchoredPosition(engine::Vector2::Lerp(start, to->Rect()->AnchoredPosition() + to->Offset(), d));
      pin->GetTransform().SetLocalRotation(engine::Quaternion::Lerp(startRotation, to->Rotation(), d));
    }
    // Halfway through the ride the colours change over, once only: the old level becomes passed
    // and the new one current.
    if (!switched && d > 0.5f) {
      switched = true;
      if (MapElement* from = previousRef.Get()) from->SetState(MapElement::State::passed);
      if (to) to->SetState(MapElement::State::current);
    }
    co_await engine::NextFrame{};
  }
  if (newStage) {
    // Connector and card are both scaled to zero here, so the move to the new stage point and the
    // new picture are not seen. They then open in reverse order, connector first.
    if (MapElement* to = targetRef.Get()) HangConnector(*to);
    if (card) card->Show();
    co_await ScaleCard(connector, 0.0f, 1.0f);
    if (cardRect) cardRect->SetPivot({0.5f, 0.0f});
    co_await ScaleCard(cardRect, 0.0f, 1.0f);
  }
  SetShown(closeButton, true);
}

}  // namespace game
