#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// A horizontal drag slider with elastic limits, driven by mouse button 0 through the main
// camera; optionally a wrap-around carousel whose objects move from one end to the other as
// they pass the limit points. It starts stopped until `ShowScroller`.
//
// Per frame, unless stopped: read the pointer (a drag inside the touch area sets `Target`); ease
// `Pos` toward `Target` and pull both back toward the limits (only in frames after one in which
// the slider moved 0.2 or more); raise the ignore-buttons event while it moves; note whether it
// moved; wrap the carousel.
class ScrollerHorizontal : public engine::Component {
 public:
  static ScrollerHorizontal* Instance();

  void Awake() override;
  void Update() override;

  engine::Event<bool> eventIgnoreButtonsEvent{"eventIgnoreButtonsEvent"};
  void OnIgonreButtonsEvent(bool shouldIgnore) { eventIgnoreButtonsEvent.Raise(shouldIgnore); }

  void ShowScroller();
  void HideScroller();
  void ScrollToPostoionInX(engine::Transform* obj);
  void Reset();
  [[nodiscard]] bool CheckIfCorrectTouch(engine::Vector3 vec) const;
  [[nodiscard]] bool CheckIfTouchInArea() const;
  void ProcessIphoneInput();
  void Scroll();
  void IsMove();
  void UpdateCarouseleObjects();
  void SortCarouselObjectsByX();
  void ResetCarousetObjects();

  // Settings.
  engine::Ref<engine::Transform> slider;  // the own transform when not set
  float MaxDownPosition = 0.0f;
  float MaxUpPosition = 0.0f;
  float scrollSpeed = 0.02f;
  float zakladka = 0.0f;  // the overshoot allowance beyond the limits
  float widthArea = 0.0f;
  float highArea = 0.0f;
  engine::Vector3 posStart;
  bool isCarousel = false;
  std::vector<engine::Ref<engine::Transform>> carouselObjects;  // cyclic order, at least two
  engine::Ref<engine::Transform> leftLimitPoint;
  engine::Ref<engine::Transform> rightLimitPoint;
  float multiply = 1.0f;

  // State.
  float Target = 0.0f;
  float Pos = 0.0f;
  bool isSliderMove = false;
  bool isMoved = false;
  bool fStop = true;
  bool fReadFirstTouch = false;
  std::vector<engine::Transform*> carouselObjectsSortedByX;
  std::vector<engine::Vector3> carouselObjectsDefaultPositions;
  engine::Vector3 starPosition;
  engine::Vector3 oldMousePosition;
  engine::Vector3 PositionHelper;
  engine::Vector3 lastLeftPosition;
  engine::Vector3 lastRightPosition;
  int carouselLength = 0;
  float spaceBetweenCarouselObjects = 0.0f;
  float deltaMousePosition = 0.0f;
  engine::Vector3 lastPosition;
  float tmp1 = 0.0f;
  float tmp2 = 0.0f;

 private:
  [[nodiscard]] bool PointerWorld(engine::Vector3& point) const;
  engine::Transform& Slider() { return slider.Get() ? *slider.Get() : GetTransform(); }

  static engine::Ref<ScrollerHorizontal> instance_;
};

}  // namespace game
