/*
 * Keeps one garage tile in step with two sources: the unlock value of its own vehicle and the
 * interface's vehicle-change event. Awake paints the current state itself and then subscribes, and
 * OnDestroy unsubscribes. A click leaves the tile untouched and just passes the id to
 * UserInterface; the highlighter moves when the change event arrives.
 */
#include "src/screens/vehicle_button.hpp"

#include "engine/ui/text.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/user_interface.hpp"

namespace game {

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* each = object.Get()) each->SetActive(shown);
}

}  // namespace

void VehicleButton::Awake() {
  // The id indexes vehicleUnlocked below, so a bad one has to leave before the first read; such a
  // tile subscribes to nothing.
  if (id < 0 || id >= Values::kVehicleCount) {
    engine::Debug::LogError("VehicleButton: no vehicle " + std::to_string(id) + "; the tile stays as authored");
    return;
  }
  ShowObject(highlighter, Values::vehicle.Value() == id);
  UnlockStateChanged(Values::vehicleUnlocked[static_cast<std::size_t>(id)].Value());
  if (engine::Text* label = price.Get()) label->text = DisplayFormat::N0(Conf::GetVehiclePrice(id));
  Values::vehicleUnlocked[static_cast<std::size_t>(id)].OnValueChange.Add(this, &VehicleButton::UnlockStateChanged);
  UserInterface::OnVehicleChange.Add(this, &VehicleButton::VehicleChanged);
}

void VehicleButton::OnDestroy() {
  // Repeats Awake's range check, because the id indexes the same array here.
  if (id >= 0 && id < Values::kVehicleCount)
    Values::vehicleUnlocked[static_cast<std::size_t>(id)].OnValueChange.Remove(this, &VehicleButton::UnlockStateChanged);
  UserInterface::OnVehicleChange.Remove(this, &VehicleButton::VehicleChanged);
}

void VehicleButton::Clicked() {
  if (UserInterface* screens = UserInterface::Instance()) screens->ChangeVehicle(id, 5.0f);
}

void VehicleButton::UnlockStateChanged(bool unlocked) { ShowObject(locked, !unlocked); }

void VehicleButton::VehicleChanged(int selected) { ShowObject(highlighter, selected == id); }

}  // namespace game
