/*
 * Runs the garage's wheel chooser: a touched collider is traced to its button, the set is bought
 * if still locked, then applied to the selected bike, stored under that bike's key and marked by
 * the indicator. When the garage selection changes, the stored choice is read back to place the
 * indicator again.
 */
#include "src/economy/wheels_controller.hpp"

#include "engine/physics/collider.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<WheelsController> WheelsController::instance_;

WheelsController* WheelsController::Instance() { return CachedInstance(instance_); }

void WheelsController::Awake() {
  for (WheelComponent* button : GetGameObject().GetComponentsInChildren<WheelComponent>(true)) {
    wheels_.emplace_back(button);
    // Both lists grow together, so slot i of indexes_ belongs to slot i of wheels_; ChangeWheels
    // depends on that pairing.
    indexes_.emplace_back(button->GetGameObject().GetComponent<engine::Collider>());
    if (ButtonObserver* observer = button->ButtonObs()) observer->TouchDown.Add(this, &WheelsController::ChangeWheels);
  }
  UIVehiclesController* garage = UIVehiclesController::Instance();
  if (!garage) return;
  if (UIVehicleComponent* entry = garage->VehicleEntry()) entry->SetWheels(Values::ProperCharacter());
  garage->UIVehicleChangeEvent.Add(this, &WheelsController::OnVehicleChanged);
}

void WheelsController::OnVehicleChanged() {
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  if (!garage) return;
  // The default of -1 tells "never chosen" apart from Wheel1, whose value is 0.
  const int stored = engine::Settings::GetInt(PlayerVehicleTypeName(garage->Vehicle()) + kWheelsSuffix, -1);
  for (const engine::Ref<WheelComponent>& ref : wheels_) {
    const WheelComponent* button = ref.Get();
    if (!button) continue;
    if (stored >= 0 && static_cast<int>(button->wheelType) == stored) {
      actualVehicleWheels_ = stored;
      return MoveIndicator(*button);
    }
    // With no stored choice the indicator goes to the first free set in button order.
    if (stored < 0 && button->isFree) return MoveIndicator(*button);
  }
}

void WheelsController::ChangeWheels(engine::Collider* collider) {
  if (!collider) return;
  WheelComponent* button = nullptr;
  for (std::size_t i = 0; i < indexes_.size() && !button; ++i)
    if (indexes_[i].Get() == collider) button = wheels_[i].Get();
  if (!button) return;
  CoinsShop* shop = CoinsShop::Instance();
  if (!shop) return;
  // The price and the stored set go into one write group.
  engine::Settings::WriteGroup group;
  // An owned set costs nothing and is simply applied again.
  if (shop->IsProductUnlocked(button->productType)) {
    if (SoundController* sounds = SoundController::Instance())
      sounds->PlaySound(SoundController::SoundType::ButtonAlternative);
  } else {
    // Leaving here on a refused purchase keeps the bike, its stored set and the indicator
    // unchanged.
    if (!shop->UnlockProductWithResult(button->productType)) return;
    button->UnlockObjectIfBought();
  }
  SetActualVehicleWheels(button->wheelType);
  MoveIndicator(*button);
}

// Without a garage there is no bike to name the key, so nothing is stored.
void WheelsController::SetActualVehicleWheels(WheelType type) {
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  if (!garage) return;
  if (UIVehicleComponent* entry = garage->VehicleEntry()) entry->SetWheels(type);
  engine::Settings::SetInt(PlayerVehicleTypeName(garage->Vehicle()) + kWheelsSuffix, static_cast<int>(type));
  actualVehicleWheels_ = static_cast<int>(type);
}

void WheelsController::MoveIndicator(const WheelComponent& button) {
  if (engine::Transform* marker = indicator.Get()) marker->SetPosition(button.GetTransform().Position());
}

}  // namespace game
