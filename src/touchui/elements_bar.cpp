/*
 * Shows a fraction as a row of segments and lets two held buttons step it. SetValue is the way in
 * for a change: it clamps, switches the segments' renderers and then raises ValueChange, and
 * SetValueInt ends there as well. At start a bar with no segments first brings their number to the
 * wanted count and then collects and places them. The slider keeps no value of its own; its Update
 * reads the bar's segment count, adds one step and writes it back, at intervals that shrink while
 * the button stays down.
 */
#include "src/touchui/elements_bar.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"

namespace game {

void ElementsBar::SetValue(float value) {
  val_ = std::clamp(value, 0.0f, 1.0f);
  MatchBarVisuals();
  OnValueChange();
}

// The count is derived from the fraction on demand: 0.7 of 4 segments is 2.8, which gives 3.
int ElementsBar::ValueInt() const { return engine::Mathf::RoundToInt(val_ * static_cast<float>(elements.size())); }

void ElementsBar::SetValueInt(int value) {
  const int count = static_cast<int>(elements.size());
  // Without segments there is nothing to divide by, so the value falls to 0 and listeners are
  // still told.
  if (count == 0) {
    SetValue(0.0f);
    return;
  }
  // Stored as a fraction that ValueInt turns back into the same count: 3 of 4 becomes 0.75, and
  // 0.75 x 4 is 3.
  SetValue(static_cast<float>(std::clamp(value, 0, count)) / static_cast<float>(count));
}

void ElementsBar::MatchBarVisuals() {
  const int shown = ValueInt();
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (engine::Sprite* segment = elements[i].Get()) segment->BoxRenderer().SetEnabled(static_cast<int>(i) < shown);
}

void ElementsBar::Start() {
  // A bar whose segments were assigned beforehand keeps them and their positions.
  if (!elements.empty()) return;
  // The count has to be settled first, since the placement step collects whatever sprites exist
  // and divides the width by their number.
  MatchElementCount();
  SetElementPlacement();
}

void ElementsBar::MatchElementCount() {
  engine::Renderer* model = GetGameObject().GetComponentInChildren<engine::Renderer>(true);
  if (!model) return;
  engine::GameObject& templateObject = model->GetGameObject();
  // The template is segment 0, so `elementCount` segments need one copy fewer.
  // Destroying a segment frees its whole subtree at once, so the segments are held by weak
  // references and a sprite inside one already destroyed reads as gone.
  std::vector<engine::Ref<engine::Sprite>> sprites;
  for (engine::Sprite* each : GetGameObject().GetComponentsInChildren<engine::Sprite>(true)) sprites.emplace_back(each);
  const int existing = static_cast<int>(sprites.size());
  // With 1 sprite present and an elementCount of 4, m runs over 1, 2 and 3 and makes three copies.
  for (int m = existing; m < elementCount; ++m)
    engine::Instantiate(templateObject, templateObject.GetTransform().Position(), templateObject.GetTransform().Rotation(),
                        &GetTransform());
  // With 5 sprites and an elementCount of 3 the surplus is 2; zero or less ends the loop below at
  // once.
  int surplus = existing - elementCount;
  for (const engine::Ref<engine::Sprite>& each : sprites) {
    if (surplus <= 0) break;
    engine::Sprite* segment = each.Get();
    if (!segment) continue;
    // The template must survive, and so must the bar's own object if it carries a sprite, because
    // destroying that would take this component with it.
    if (&segment->GetGameObject() == &templateObject || &segment->GetGameObject() == &GetGameObject()) continue;
    // Removal is immediate so that SetElementPlacement, which runs next, no longer finds the
    // segment.
    engine::DestroyImmediate(&segment->GetGameObject());
    --surplus;
  }
}

void ElementsBar::SetElementPlacement() {
  elements.clear();
  for (engine::Sprite* segment : GetGameObject().GetComponentsInChildren<engine::Sprite>(true)) elements.emplace_back(segment);
  if (elements.empty()) return;
  const float extent = bounds.extents.x;
  const float n = static_cast<float>(elements.size());
  const engine::Vector3 origin = GetTransform().Position() + bounds.center;
  const bool leftToRight = orientation != BarOrientation::RightToLeft;
  // Segment 0 sits at the end from which the bar fills. With an extent of 2 and 4 segments the
  // step is 1: left to right the centres are at -1.5, -0.5, 0.5 and 1.5 from the origin, right to
  // left they run from 1.5 down to -1.5.
  const float start = origin.x + (leftToRight ? -extent : extent);
  const float step = (leftToRight ? 2.0f : -2.0f) * extent / n;
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (engine::Sprite* segment = elements[i].Get())
      segment->GetTransform().SetPosition({start + step / 2.0f + step * static_cast<float>(i), origin.y, origin.z});
  // The collected segments take on the current value here, without a ValueChange event.
  MatchBarVisuals();
}

void ElementsBarSlider::Start() {
  bar = GetGameObject().GetComponent<ElementsBar>();
  // Both entries must exist before either button is wired, although one of them may be an empty
  // reference.
  if (buttons.size() < 2) return;
  Button* increase = buttons[0].Get();
  Button* decrease = buttons[1].Get();
  if (increase) {
    increase->ButtonDown.Add(this, &ElementsBarSlider::HandleButtonPressedIncrease);
    // Both buttons share the release handler, so letting go of either one stops the stepping.
    increase->ButtonUp.Add(this, &ElementsBarSlider::HandleButtonReleased);
  }
  if (decrease) {
    decrease->ButtonDown.Add(this, &ElementsBarSlider::HandleButtonPressedDecrease);
    decrease->ButtonUp.Add(this, &ElementsBarSlider::HandleButtonReleased);
  }
}

void ElementsBarSlider::Press(int change) {
  valueChangeIntervalCurrent = valueChangeIntervalMax;
  isPressed = true;
  valueChange = change;
  // The start is set back by a full interval, so the first step does not have to wait one out.
  startTime = engine::Time::RealtimeSinceStartup() - valueChangeIntervalCurrent;
}

void ElementsBarSlider::ResetValueChangeInterval() {
  valueChangeIntervalCurrent = valueChangeIntervalMax;
  startTime = engine::Time::RealtimeSinceStartup() - valueChangeIntervalCurrent;
}

void ElementsBarSlider::Update() {
  ElementsBar* target = bar.Get();
  if (debug && target) engine::Debug::Log(std::to_string(target->ValueInt()));
  const float now = engine::Time::RealtimeSinceStartup();
  if (!isPressed || !target || now - startTime <= valueChangeIntervalCurrent) return;
  // SetValueInt clamps at both ends, so holding on there leaves the value alone but still raises
  // ValueChange at each step.
  target->SetValueInt(target->ValueInt() + valueChange);
  // Halving speeds the steps up until the lower limit holds: 0.1125 would become 0.05625 and is
  // raised to 0.1.
  valueChangeIntervalCurrent = std::clamp(valueChangeIntervalCurrent * 0.5f, 0.1f, 0.9f);
  startTime = now;
}

}  // namespace game
