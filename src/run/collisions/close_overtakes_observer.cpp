/*
 * Passes the player's trigger contacts to the run score as the start and end of a close overtake,
 * naming the traffic car concerned. It keeps no state of its own, and without a score instance the
 * contact is dropped.
 */
#include "src/run/collisions/close_overtakes_observer.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace game {

// The layer alone does not decide: the tag test keeps the rear trigger from sending reports of its
// own.
bool CloseOvertakesObserver::IsPlayer(const engine::Collider& other) {
  const engine::GameObject& object = other.GetGameObject();
  return object.Layer() == Layers::CarLayer() && !object.CompareTag("TriggerBehindCar");
}

void CloseOvertakesObserver::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance())
    score->AddCloseOvertake(vehicleController.Get());
}

void CloseOvertakesObserver::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance())
    score->FinishCloseOvertake(vehicleController.Get());
}

}  // namespace game
