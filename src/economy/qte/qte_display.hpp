#pragma once

#include "engine/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_down_handler.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game::SOCore {
class FloatVariable;
}

namespace game::QTE {

class QTESettings;

class IQTEDisplay {
 public:
  virtual ~IQTEDisplay() = default;
  virtual void Show(QTESettings* settings) = 0;
  virtual void Hide() = 0;
};

// Draws a quick-time event's time value and takes the tap that stops it. Creating a display makes
// it the current one and drops every listener of `OnClicked` (a listener must come after it).
// The tap is the UI's pointer-down on the display's graphic (or on one of its children).
class BaseQTEDisplay : public engine::Component, public IQTEDisplay, public engine::IPointerDownHandler {
 public:
  // The last display created.
  static IQTEDisplay* Instance();
  static inline engine::Event<> OnClicked{"BaseQTEDisplay.OnClicked"};
  static void ResetForTests();

  void Awake() override;
  void Show(QTESettings* shown) override;
  void Hide() override;
  // A tap on the display.
  virtual void OnPointerDown();
  void OnPointerDown(const engine::PointerEventData& data) override;

  QTESettings* settings = nullptr;
  SOCore::FloatVariable* time = nullptr;
  engine::Ref<engine::Image> timeIndicator;
  bool hideOnCreate = true;

 protected:
  virtual void Initialize() {}
  virtual void UpdateTimeIndicator(float value);
  // time / totalTime, 0 below zero.
  [[nodiscard]] float TimeRatio(float value) const;
  // Fail outside the pass band, pass outside the perfect band, else perfect.
  [[nodiscard]] engine::Color GetColor(float value) const;

 private:
  static engine::Ref<BaseQTEDisplay> instance_;
  engine::Subscription listening_;
};

// Adds the perfect band's circle, scaled to the middle of the perfect band.
class QTEDisplayCircles : public BaseQTEDisplay {
 public:
  engine::Ref<engine::Transform> perfectCircle;

 protected:
  void Initialize() override;
};

// Circles for the four band edges, each scaled by its ratio.
class QTEDisplayBorders : public BaseQTEDisplay {
 public:
  engine::Ref<engine::Transform> passedMaxBorder;
  engine::Ref<engine::Transform> perfectMaxBorder;
  engine::Ref<engine::Transform> perfectMinBorder;
  engine::Ref<engine::Transform> passedMinBorder;

 protected:
  void Initialize() override;
};

// Nested bars from the left edge to each band edge (x scale only), each band's label undoing its
// bar's stretch; the indicator's pivot slides along by the time ratio. A band edge at 0 has no
// width to undo, so its label keeps its scale.
class QTEDisplayBoxes : public QTEDisplayCircles {
 public:
  void Awake() override;

  engine::Ref<engine::Transform> failMaxCircle;
  engine::Ref<engine::Transform> passedMaxCircle;
  engine::Ref<engine::Transform> passedMinCircle;
  engine::Ref<engine::Transform> failMinCircle;
  engine::Ref<engine::Transform> perfectLabel;
  engine::Ref<engine::Transform> passMaxLabel;
  engine::Ref<engine::Transform> passMinLabel;
  engine::Ref<engine::Transform> failMinLabel;

 protected:
  void Initialize() override;
  void UpdateTimeIndicator(float value) override;

 private:
  void TakeIndicatorRect();

  engine::Ref<engine::RectTransform> timeIndicatorRect_;
};

// A needle turned from `startRotation` to `endRotation` by the time ratio; with `changeColors`
// the indicator takes the colour of the section the time lies in.
class RotatingQTEDisplay : public BaseQTEDisplay {
 public:
  engine::Ref<engine::Transform> rotator;
  engine::Quaternion startRotation = engine::Quaternion::Identity();
  engine::Quaternion endRotation = engine::Quaternion::Identity();
  bool changeColors = false;

 protected:
  void UpdateTimeIndicator(float value) override;
};

// As `RotatingQTEDisplay`, with the needle's Euler angles (degrees) blended from `startAngle` to
// `endAngle`, so it can turn more than half a circle.
class EulerRotatingQTEDisplay : public BaseQTEDisplay {
 public:
  engine::Ref<engine::Transform> rotator;
  engine::Vector3 startAngle;
  engine::Vector3 endAngle;
  bool changeColors = false;

 protected:
  void UpdateTimeIndicator(float value) override;
};

}  // namespace game::QTE
