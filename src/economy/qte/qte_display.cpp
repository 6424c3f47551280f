/*
 * Draws the progress of a quick-time event and turns pointer presses into the shared OnClicked
 * event. Show stores the settings, lays out the sections through Initialize, then follows the time
 * variable; each change reaches UpdateTimeIndicator, which the variants override to scale, shift
 * or rotate their indicator. Hide ends that following.
 */
#include "src/economy/qte/qte_display.hpp"

#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/socore/variables.hpp"

namespace game::QTE {

engine::Ref<BaseQTEDisplay> BaseQTEDisplay::instance_;

namespace {

void ScaleUniformly(const engine::Ref<engine::Transform>& target, float scale) {
  if (engine::Transform* transform = target.Get()) transform->SetLocalScale(engine::Vector3{scale, scale, scale});
}

void ScaleWidth(const engine::Ref<engine::Transform>& target, float width) {
  if (engine::Transform* transform = target.Get()) transform->SetLocalScale(engine::Vector3{width, 1.0f, 1.0f});
}

// A bar of width `ratio` and its label, stretched back to its own width.
void ScaleBand(const engine::Ref<engine::Transform>& bar, const engine::Ref<engine::Transform>& label, float ratio) {
  ScaleWidth(bar, ratio);
  // The label's width undoes the bar's: a ratio of 0.8 gives 1.25, and their product is 1. A ratio
  // of 0 has no inverse, so the label keeps its scale.
  if (ratio != 0.0f) ScaleWidth(label, 1.0f / ratio);
}

// The indicator's colour by the section the time lies in, when asked for.
void SectionColour(const engine::Ref<engine::Image>& indicator, const QTESettings* settings, bool changeColors, float value) {
  engine::Image* image = indicator.Get();
  if (changeColors && image && settings) image->color = settings->GetColor(value);
}

}  // namespace

IQTEDisplay* BaseQTEDisplay::Instance() { return instance_.Get(); }

void BaseQTEDisplay::ResetForTests() {
  instance_ = nullptr;
  OnClicked.Clear();
}

void BaseQTEDisplay::Awake() {
  instance_ = this;
  // OnClicked is shared by the displays, so a newly created one also removes handlers registered
  // before it.
  OnClicked.Clear();
  if (hideOnCreate) Hide();
}

void BaseQTEDisplay::Show(QTESettings* shown) {
  // Stored first, since Initialize and the indicator update below both read it.
  settings = shown;
  GetGameObject().SetActive(true);
  Initialize();
  if (!time) return;
  // The subscription reports later changes, so the current value is drawn once by hand.
  UpdateTimeIndicator(time->Value());
  listening_ = time->ValueChanged.Subscribe([this](float value) { UpdateTimeIndicator(value); });
}

void BaseQTEDisplay::Hide() {
  // Ends the subscription, so a hidden display no longer reacts to the time value.
  listening_.Reset();
  GetGameObject().SetActive(false);
}

void BaseQTEDisplay::OnPointerDown() { OnClicked.Raise(); }

void BaseQTEDisplay::OnPointerDown(const engine::PointerEventData& /*data*/) { OnPointerDown(); }

// Negative time gives 0, but the upper end is not capped: 2.05 of a total of 2 gives 1.025.
float BaseQTEDisplay::TimeRatio(float value) const {
  if (value < 0.0f || !settings) return 0.0f;
  return value / settings->TotalTime();
}

engine::Color BaseQTEDisplay::GetColor(float value) const {
  if (!settings) return engine::Color::White();
  // The outer range is tested first, so the perfect range counts only where it lies within the
  // pass range. Limits belong to the better section: a value equal to PerfectMaxTime is still
  // perfect.
  if (value > settings->PassMaxTime() || value < settings->PassMinTime()) return settings->failColor;
  if (value > settings->PerfectMaxTime() || value < settings->PerfectMinTime()) return settings->passColor;
  return settings->perfectColor;
}

void BaseQTEDisplay::UpdateTimeIndicator(float value) {
  engine::Image* indicator = timeIndicator.Get();
  if (!indicator) return;
  const float ratio = TimeRatio(value);
  indicator->GetTransform().SetLocalScale(engine::Vector3{ratio, ratio, ratio});
  indicator->color = GetColor(value);
}

void QTEDisplayCircles::Initialize() {
  // The circle sits at the middle of the perfect range: limits of 0.6 and 0.8 give a scale of 0.7.
  if (settings) ScaleUniformly(perfectCircle, (settings->perfectMaxRatio + settings->perfectMinRatio) * 0.5f);
}

void QTEDisplayBorders::Initialize() {
  if (!settings) return;
  ScaleUniformly(passedMaxBorder, settings->passMaxRatio);
  ScaleUniformly(perfectMaxBorder, settings->perfectMaxRatio);
  ScaleUniformly(perfectMinBorder, settings->perfectMinRatio);
  ScaleUniformly(passedMinBorder, settings->passMinRatio);
}

void QTEDisplayBoxes::Awake() {
  TakeIndicatorRect();
  QTEDisplayCircles::Awake();
}

void QTEDisplayBoxes::TakeIndicatorRect() {
  if (engine::Image* indicator = timeIndicator.Get())
    timeIndicatorRect_ = indicator->GetGameObject().GetComponent<engine::RectTransform>();
}

void QTEDisplayBoxes::Initialize() {
  if (!timeIndicatorRect_) TakeIndicatorRect();  // an indicator given after creation
  if (!settings) return;
  // Each bar's width is the upper limit of its section, not the section's length, so the bars
  // overlap from the full width down to passMinRatio.
  ScaleWidth(failMaxCircle, 1.0f);
  ScaleBand(passedMaxCircle, passMaxLabel, settings->passMaxRatio);
  ScaleBand(perfectCircle, perfectLabel, settings->perfectMaxRatio);
  ScaleBand(passedMinCircle, passMinLabel, settings->perfectMinRatio);
  ScaleBand(failMinCircle, failMinLabel, settings->passMinRatio);
}

void QTEDisplayBoxes::UpdateTimeIndicator(float value) {
  // Time moves the pivot instead of the scale: a ratio of 0.25 puts it a quarter of the way
  // across, at mid height.
  if (engine::RectTransform* rect = timeIndicatorRect_.Get()) rect->SetPivot(engine::Vector2{TimeRatio(value), 0.5f});
  if (engine::Image* indicator = timeIndicator.Get()) indicator->color = GetColor(value);
}

void RotatingQTEDisplay::UpdateTimeIndicator(float value) {
  // Blends between two orientations, so the path follows the rotation between them and not
  // separate angles.
  if (engine::Transform* needle = rotator.Get())
    needle->SetRotation(engine::Quaternion::Slerp(startRotation, endRotation, TimeRatio(value)));
  SectionColour(timeIndicator, settings, changeColors, value);
}

void EulerRotatingQTEDisplay::UpdateTimeIndicator(float value) {
  if (engine::Transform* needle = rotator.Get())
    needle->SetRotation(engine::Quaternion::Euler(engine::Vector3::Lerp(startAngle, endAngle, TimeRatio(value))));
  SectionColour(timeIndicator, settings, changeColors, value);
}

}  // namespace game::QTE
