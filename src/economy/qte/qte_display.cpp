#include "src/economy/qte/qte_display.hpp"

#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/socore/variables.hpp"

namespace game::QTE {

engine::Ref<BaseQTEDisplay> BaseQTEDisplay::instance_;

namespace {

void ScaleUniformly(const engine::Ref<engine::Transform>& target, float scale) {
  if (engine::Transform* transform = target.Get()) transform->SetLocalScale(engine::Vector3{scale, scale, scale});
}

}  // namespace

IQTEDisplay* BaseQTEDisplay::Instance() { return instance_.Get(); }

void BaseQTEDisplay::ResetForTests() {
  instance_ = nullptr;
  OnClicked.Clear();
}

void BaseQTEDisplay::Awake() {
  instance_ = this;
  OnClicked.Clear();
  if (hideOnCreate) Hide();
}

void BaseQTEDisplay::Show(QTESettings* shown) {
  settings = shown;
  GetGameObject().SetActive(true);
  Initialize();
  if (!time) return;
  UpdateTimeIndicator(time->Value());
  listening_ = time->ValueChanged.Subscribe([this](float value) { UpdateTimeIndicator(value); });
}

void BaseQTEDisplay::Hide() {
  listening_.Reset();
  GetGameObject().SetActive(false);
}

void BaseQTEDisplay::OnPointerDown() { OnClicked.Raise(); }

float BaseQTEDisplay::TimeRatio(float value) const {
  if (value < 0.0f || !settings) return 0.0f;
  return value / settings->TotalTime();
}

engine::Color BaseQTEDisplay::GetColor(float value) const {
  if (!settings) return engine::Color::White();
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
  if (settings) ScaleUniformly(perfectCircle, (settings->perfectMaxRatio + settings->perfectMinRatio) * 0.5f);
}

void QTEDisplayBorders::Initialize() {
  if (!settings) return;
  ScaleUniformly(passedMaxBorder, settings->passMaxRatio);
  ScaleUniformly(perfectMaxBorder, settings->perfectMaxRatio);
  ScaleUniformly(perfectMinBorder, settings->perfectMinRatio);
  ScaleUniformly(passedMinBorder, settings->passMinRatio);
}

}  // namespace game::QTE
