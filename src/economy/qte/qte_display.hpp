#pragma once

#include "engine/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"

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
// The tap is `OnPointerDown` on the display's graphic.
class BaseQTEDisplay : public engine::Component, public IQTEDisplay {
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

}  // namespace game::QTE
