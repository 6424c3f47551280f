/*
 * Keeps a row of page dots in step with a slide list through the events subscribed to in Awake.
 * Each added element clones the model under this object and spaces the whole row anew, a focus
 * change moves the lit frame from one dot to another, and clearing the list destroys the dots.
 * Pages and dots are matched by index alone, so the order of creation has to follow the order of
 * the pages.
 */
#include "src/touchui/element_indicator.hpp"

#include "engine/physics/collider.hpp"

namespace game {

void ElementIndicator::Awake() {
  if (SlideList* list = slideList.Get()) {
    list->ElementAdded.Add(this, &ElementIndicator::HandleElementAdded);
    list->FocusChange.Add(this, &ElementIndicator::HandleFocusChange);
    list->ListCleared.Add(this, &ElementIndicator::HandleListCleared);
  }
}

void ElementIndicator::HandleElementAdded(ListElement&) {
  CreateIndicator();
  // The call covers the whole row, so a lone dot is hidden and the arrival of the second one turns
  // both on.
  SetIndicatorVisibility(indicators.size() > 1);
}

void ElementIndicator::CreateIndicator() {
  const engine::SpriteAnimation* model = indicatorModel.Get();
  if (!model) {
    engine::Debug::LogWarning("ElementIndicator: no indicator model on \"" + Name() + "\"");
    return;
  }
  engine::GameObject* copy = engine::Instantiate(model->GetGameObject(), GetTransform().Position(),
                                                 GetTransform().Rotation(), &GetTransform());
  if (!copy) return;
  copy->SetLayer(GetGameObject().Layer());
  indicators.emplace_back(copy->GetComponent<engine::SpriteAnimation>());
  // The measured width is kept for later layouts; a copy without a collider leaves the previous
  // value in use.
  if (const auto* box = copy->GetComponent<engine::Collider>()) indicatorSize = box->Bounds().Size().x;
  if (Button* button = copy->GetComponent<Button>()) button->ButtonUp.Add(this, &ElementIndicator::HandleButtonUp);
  PlaceIndicators();
}

void ElementIndicator::PlaceIndicators() {
  const float pitch = indicatorSize + separation;
  const float n = static_cast<float>(indicators.size());
  // Adding a dot moves the others too, because the start depends on the count: 3 dots with a pitch
  // of 0.5 sit at -0.75, -0.25 and 0.25.
  for (std::size_t i = 0; i < indicators.size(); ++i)
    if (engine::SpriteAnimation* dot = indicators[i].Get())
      dot->GetTransform().SetLocalPosition({-n * 0.5f * pitch + static_cast<float>(i) * pitch, 0.0f, 0.0f});
}

void ElementIndicator::SetIndicatorVisibility(bool visible) {
  for (const auto& ref : indicators)
    if (engine::SpriteAnimation* dot = ref.Get()) dot->GetGameObject().SetActive(visible);
}

void ElementIndicator::HandleFocusChange(int page) {
  // A page that has no dot, as when the model is missing, leaves the lit dot unchanged.
  if (page < 0 || page >= static_cast<int>(indicators.size())) return;
  // The old dot is unlit before the new one is lit, so focusing the same page twice still ends
  // with its dot lit.
  if (engine::SpriteAnimation* lit = currentIndicator.Get()) lit->SetFrame(0);
  currentIndicator = indicators[static_cast<std::size_t>(page)];
  if (engine::SpriteAnimation* lit = currentIndicator.Get()) lit->SetFrame(1);
}

void ElementIndicator::HandleListCleared() {
  for (const auto& ref : indicators)
    if (engine::SpriteAnimation* dot = ref.Get()) engine::Destroy(&dot->GetGameObject());
  indicators.clear();
  currentIndicator = nullptr;
}

}  // namespace game
