#pragma once

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/core/ref.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The colour set of the level map: future, current and passed levels and the pin.
struct MapColors {
  engine::Color elementFuture = engine::Color::Gray();
  engine::Color elementCurrent = engine::Color::Yellow();
  engine::Color elementPassed = engine::Color::Green();
  engine::Color player = engine::Color::White();
};

// One level on the map's winding path: a segment, or (as `MapPoint`) the stage point that opens
// a stage of five levels. It is laid out end to end after the previous element, turned along
// the path, and coloured by whether its level lies ahead, is the current one or was passed.
class MapElement : public BaseObject {
 public:
  enum class State { future = 0, current = 1, passed = 2 };

  engine::Ref<engine::Image> image;
  float length = 20.0f;     // half the element's length along the path, in pixels
  bool rotateable = true;   // the element turns to follow the path
  const MapColors* colors = nullptr;  // a data asset
  float offset = 0.0f;      // distance of the pin from the centre, along the element's up

  void Awake() override;

  // Places the element after `startPosition` along `direction` and returns its far end; a
  // direction with no x keeps `lastRotation`.
  engine::Vector2 SetElement(engine::Vector2 startPosition, engine::Vector2 direction, engine::Quaternion& lastRotation);
  // `future` when `currentLevel` < `index`, `current` when equal, `passed` otherwise.
  void SetState(int currentLevel, int index);
  virtual void SetState(State state);

  [[nodiscard]] engine::Quaternion Rotation() const { return rotation_; }
  // The element's up direction turned by `Rotation`, times `offset`.
  [[nodiscard]] engine::Vector2 Offset() const;
  [[nodiscard]] engine::RectTransform* Rect() const { return rect_.Get(); }
  [[nodiscard]] State CurrentState() const { return state_; }

 protected:
  [[nodiscard]] engine::Color ColorOf(State state) const;

 private:
  engine::Ref<engine::RectTransform> rect_;
  engine::Quaternion rotation_ = engine::Quaternion::Identity();
  State state_ = State::future;
};

// A stage point: besides its picture, a fill shown when current, a question mark when future
// and a check mark when passed.
class MapPoint : public MapElement {
 public:
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Image> questionmark;
  engine::Ref<engine::Image> checkmark;

  using MapElement::SetState;
  void SetState(State state) override;
};

// The player's pin on the map, coloured with the player colour.
class PlayerPin : public BaseObject {
 public:
  engine::Ref<engine::Image> image;
  const MapColors* colors = nullptr;

  void Awake() override;
};

}  // namespace game
