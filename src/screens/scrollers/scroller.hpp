#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace engine {
class Camera;
}

namespace game {

// A snap carousel: a row (or column) of items at a fixed spacing that follows a drag of mouse
// button 0, snaps to the nearest item on release, steps one item on a quick flick and can be
// stepped from buttons. Terms: the axis is x (`horizontal`) or y (`vertical`); `pozycje` are the
// item positions along it; `positionHelper` is where the object eases to.
//
// Kept as the carousel behaves: the drag threshold compares with 0.25 x the signed spacing (with
// the default -7 every drag frame counts as a drag); the snap and the indices compare absolute
// values; the flick speed divides by the drag's game-time duration, which is 0 while the time
// scale is 0 (an infinite speed, a flick; 0 / 0 is no flick).
class Scroller : public engine::Component {
 public:
  enum class Type { horizontal = 0, vertical = 1 };

  // The scene's carousel or none (no message).
  static Scroller* Instance();

  void Start() override;
  void Update() override;

  engine::Event<int> OnItemSelected{"OnItemSelected"};
  engine::Event<bool> IgnoreButtonsEvent{"IgnoreButtonsEvent"};

  [[nodiscard]] bool IsTaped() const { return isTaped; }
  void SelectItemIndex(int index) { OnItemSelected.Raise(index); }
  void MoveLeft();
  void MoveRight();
  void MoveSlider(int delta);
  void SetSliderPos(int i);
  void SetSliderPosImmediately(int i);
  [[nodiscard]] int GetSelectedIndex() const;
  [[nodiscard]] int GetTargetIndex() const;
  float NajblizszaPozycja(float a);
  void InitScrollArea();
  void StartScroll();
  void Scroll();
  void EndScroll();
  void OnIgnoreButtonsEvent(bool shouldIgnore) { IgnoreButtonsEvent.Raise(shouldIgnore); }

  // Settings.
  Type scrollerType = Type::horizontal;
  engine::Ref<engine::Camera> scrollerCamera;
  int itemsCount = 1;
  float itemsDeltaPosition = -7.0f;
  float minPosition = 0.0f;
  float maxPosition = 0.0f;
  bool scrollerEnabled = true;
  float scrollAreaStart = 0.0f;  // fractions of the screen
  float scrollAreaEnd = 1.0f;

  // State.
  engine::Vector3 positionHelper;
  engine::Vector3 oldmousePosition;
  float targetDelta = 0.0f;
  float lerpFactor = 8.0f;
  float timeElapsed = 0.0f;
  float distance = 0.0f;
  int startScrollIndex = 0;
  bool moved = false;
  engine::Vector2 startScrollPosition;
  engine::Vector2 endScrollPosition;
  float startScrolltime = 0.0f;
  float endScrolltime = 0.0f;
  engine::Vector2 scrollAreaScreenStart;
  engine::Vector2 scrollAreaScreenDimensions;
  std::vector<float> pozycje;
  float mouseDistance = 0.0f;
  bool isTaped = false;

 private:
  [[nodiscard]] float Axis(engine::Vector3 v) const { return scrollerType == Type::vertical ? v.y : v.x; }
  void SetAxis(engine::Vector3& v, float value) const { (scrollerType == Type::vertical ? v.y : v.x) = value; }
  // The world point under a screen point, through the carousel's camera (the point itself without one).
  [[nodiscard]] engine::Vector3 World(engine::Vector3 screen) const;
  [[nodiscard]] bool PointerInBand(engine::Vector3 pointer) const;
  [[nodiscard]] int NearestIndex(float v) const;

  engine::Transform* trans_ = nullptr;
  static engine::Ref<Scroller> instance_;
};

}  // namespace game
