#include "src/economy/ui_vehicles_controller.hpp"

#include <string>

#include "engine/physics/collider.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicle_parameters.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<UIVehiclesController> UIVehiclesController::instance_;
engine::Ref<UIVehicleModels> UIVehicleModels::instance_;

UIVehiclesController* UIVehiclesController::Instance() { return CachedInstance(instance_); }

void UIVehiclesController::Awake() {
  for (const engine::Ref<UIVehicleComponent>& ref : vehicles) {
    UIVehicleComponent* entry = ref.Get();
    indexes_.emplace_back(entry ? entry->GetGameObject().GetComponent<engine::Collider>() : nullptr);
    ButtonObserver* button = entry ? entry->ButtonObs() : nullptr;
    if (button) button->TouchUp.Add(this, &UIVehiclesController::ChangeVehicle);
    buttons.emplace_back(button);
  }
  if (ButtonObserver* previous = previousButton.Get()) previous->TouchUp.Add(this, &UIVehiclesController::PreviousVehicle);
  if (ButtonObserver* next = nextButton.Get()) next->TouchUp.Add(this, &UIVehiclesController::NextVehicle);
}

void UIVehiclesController::Start() {
  if (!vehicles.empty()) SetVehicle(Values::vehicle.Value(), false);
}

UIVehicleComponent* UIVehiclesController::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(vehicles.size())) return nullptr;
  return vehicles[static_cast<std::size_t>(index)].Get();
}

PlayerVehicleType UIVehiclesController::Vehicle() const {
  if (const UIVehicleComponent* entry = Entry(actualIndex_)) return entry->vehicleType;
  return static_cast<PlayerVehicleType>(Values::vehicle.Value());
}

std::string UIVehiclesController::VehicleResourcesName() const {
  const UIVehicleComponent* entry = Entry(actualIndex_);
  return entry ? entry->resourcesName : std::string();
}

UIVehicleComponent* UIVehiclesController::ActualVehicle() const {
  UIVehicleComponent* entry = Entry(Values::selectedVehicle);
  if (!entry && !vehicles.empty())
    engine::Debug::LogWarning("UIVehiclesController: no garage entry for the selected vehicle " +
                              std::to_string(Values::selectedVehicle));
  return entry;
}

void UIVehiclesController::SetVehicle(int index, bool ignoreSave) {
  UIVehicleComponent* entry = Entry(index);
  if (!entry) {
    engine::Debug::LogWarning("UIVehiclesController.SetVehicle: no entry " + std::to_string(index) + "; nothing selected");
    return;
  }
  actualIndex_ = index;
  if (UIVehicleModels* models = UIVehicleModels::Instance()) models->Set(entry->uiVehicleModel.Get());
  if (engine::Transform* marker = indicator.Get()) {
    marker->SetParent(&entry->GetTransform());
    marker->SetLocalPosition(engine::Vector3{});
  }
  const CoinsShop* shop = CoinsShop::Instance();
  SetObjects(shop && shop->IsProductUnlocked(entry->GetProductType()));
  UIVehicleChangeEvent.Raise();
  if (UIVehicleParameters* bars = UIVehicleParameters::Instance()) bars->SetVehicleParameters(entry->vehicleType);
  if (!ignoreSave) engine::Settings::SetString(kLastVehicleKey, PlayerVehicleTypeName(entry->vehicleType));
}

void UIVehiclesController::UnlockCurrentVehicle() {
  UIVehicleComponent* entry = Entry(actualIndex_);
  CoinsShop* shop = CoinsShop::Instance();
  if (!entry || !shop) return;
  // Buying an owned bike again would only take the coins.
  if (shop->IsProductUnlocked(entry->GetProductType())) return;
  if (!shop->UnlockProductWithResult(entry->GetProductType())) return;
  entry->UnlockObjectIfBought();
  SetObjects(true);
}

void UIVehiclesController::ChangeVehicle(engine::Collider* collider) {
  if (ignoreButtons || !collider) return;
  PlaySound(true);
  for (std::size_t i = 0; i < indexes_.size(); ++i)
    if (indexes_[i].Get() == collider) return SetVehicle(static_cast<int>(i), false);
}

void UIVehiclesController::PreviousVehicle(engine::Collider*) {
  if (vehicles.empty()) return;
  PlaySound(false);
  SetVehicle(actualIndex_ - 1 < 0 ? static_cast<int>(vehicles.size()) - 1 : actualIndex_ - 1, false);
}

void UIVehiclesController::NextVehicle(engine::Collider*) {
  if (vehicles.empty()) return;
  PlaySound(false);
  SetVehicle((actualIndex_ + 1) % static_cast<int>(vehicles.size()), false);
}

void UIVehiclesController::SetIgnoreButtons(bool ignore) {
  ignoreButtons = ignore;
  for (const engine::Ref<ButtonObserver>& ref : buttons)
    if (ButtonObserver* button = ref.Get()) button->OnTouchUp(nullptr);
}

void UIVehiclesController::ShowPanel() {
  if (!vehicles.empty()) SetVehicle(Values::vehicle.Value(), false);
}

void UIVehiclesController::SetObjects(bool isBought) {
  for (const engine::Ref<engine::GameObject>& ref : lockedObjects)
    if (engine::GameObject* control = ref.Get()) control->SetActive(!isBought);
  for (const engine::Ref<engine::GameObject>& ref : unlockedObjects)
    if (engine::GameObject* control = ref.Get()) control->SetActive(isBought);
}

void UIVehiclesController::PlaySound(bool alternative) const {
  if (SoundController* sounds = SoundController::Instance())
    sounds->PlaySound(alternative ? SoundController::SoundType::ButtonAlternative : SoundController::SoundType::Button);
}

UIVehicleModels* UIVehicleModels::Instance() { return CachedInstance(instance_); }

void UIVehicleModels::Awake() {
  instance_ = this;
  for (engine::Transform* child : GetTransform().Children()) {
    uiVehicles_.emplace_back(&child->GetGameObject());
    child->GetGameObject().SetActive(false);
  }
}

void UIVehicleModels::Set(engine::GameObject* target) {
  for (std::size_t i = 0; i < uiVehicles_.size(); ++i) {
    if (uiVehicles_[i].Get() != target || !target) continue;
    if (engine::GameObject* shown = uiVehicles_[static_cast<std::size_t>(index_)].Get()) shown->SetActive(false);
    index_ = static_cast<int>(i);
    target->SetActive(true);
    return;
  }
  engine::Debug::LogWarning("UIVehicleModels.Set: the target is not one of the garage models; nothing shown");
}

void UIVehicleModels::Set(int id) {
  if (id < 0 || id >= static_cast<int>(uiVehicles_.size()))
    return engine::Debug::LogWarning("UIVehicleModels.Set: no model " + std::to_string(id) + "; nothing shown");
  Set(uiVehicles_[static_cast<std::size_t>(id)].Get());
}

}  // namespace game
