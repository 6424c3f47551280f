#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "src/foundation/bases/alpha_anim.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class MapElement;
class ScrollRectSnapping;
namespace LevelDisplays {
class LevelDisplay;
}

// The level map: the player's way through the levels as a winding path of segments and stage
// points (one stage point opens every stage of five levels), a pin on the current level and the
// current stage's picture card. It is the loading screen of Play (with its loading indicator),
// the pause screen of a restart (with its close button) and, after every run, the animation that
// rides the pin on to the current level and swaps the card when a new stage begins.
//
// The path's vertical shape comes from `curve` over one period of `frequency` levels. Elements
// come from two pools filled from the children of `linesParent` and `pointsParent`; a pool that
// runs out grows with copies of its first element.
class Map : public AlphaAnim {
 public:
  engine::AnimationCurve curve;
  engine::Ref<engine::Transform> linesParent;
  engine::Ref<engine::Transform> pointsParent;
  engine::Ref<engine::RectTransform> playerPin;
  engine::Ref<engine::RectTransform> lineToLevelDisplay;
  engine::Ref<LevelDisplays::LevelDisplay> levelDisplay;
  // The scroll view that holds the path: it jumps to the pin when the current level is laid out
  // and glides to the level the pin rides to.
  engine::Ref<ScrollRectSnapping> scrollRectSnapping;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> closeButton;
  int elements = 50;
  int frequency = 50;
  float showHideDelay = 0.5f;  // real seconds before the pin rides
  float levelDisplayAnimationSpeed = 2.0f;
  float rideSpeed = 2.0f;

  void Awake() override;
  void Start() override;

  // Shows the current stage card and the loading indicator and fades in; `callback` runs when
  // the fade-in completes.
  void Show(std::function<void()> callback);
  // Fades in, lays out one more level and rides the pin on to the current level.
  void ShowAniamted();
  // Swaps the loading indicator for the close button.
  void ShowContinue();
  // The close button: ends a restart pause, else fades the map out.
  void Hide();

  void AddElement(int level);

  [[nodiscard]] MapElement* ElementOf(int level) const;
  [[nodiscard]] int LastLevel() const { return lastLevel_; }
  [[nodiscard]] int FirstLevel() const { return mapElements_.empty() ? 0 : mapElements_.begin()->first; }

 private:
  engine::Routine Showing();
  engine::Routine ScaleCard(engine::RectTransform* rect, float from, float to);
  MapElement* TakeElement(std::vector<engine::Ref<MapElement>>& pool, std::size_t& index,
                          const engine::Ref<engine::Transform>& parent);
  void HangConnector(const MapElement& point);
  void PlacePin(const MapElement& element);
  void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
  [[nodiscard]] bool FrequencyUsable();

  float curveTime_ = 0.0f;
  std::vector<engine::Ref<MapElement>> lines_;
  std::vector<engine::Ref<MapElement>> points_;
  std::size_t linesIndex_ = 0;
  std::size_t pointsIndex_ = 0;
  std::map<int, engine::Ref<MapElement>> mapElements_;
  int lastLevel_ = 0;
  engine::Vector2 lastPosition_;
  engine::Quaternion lastRotation_ = engine::Quaternion::Identity();
  float lastValue_ = 0.0f;
  bool frequencyReported_ = false;
};

}  // namespace game
