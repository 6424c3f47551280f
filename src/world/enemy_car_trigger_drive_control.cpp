#include "src/world/enemy_car_trigger_drive_control.hpp"

#include <algorithm>

#include "src/foundation/util/layers.hpp"
#include "src/world/enemy_car_controler.hpp"
#include "src/world/enemy_cars_manager.hpp"

namespace game {

// Each kind hears only the contacts its direction acts on (the base hears none), so the physics
// delivers nothing to a trigger that would ignore it.
namespace {
constexpr unsigned kTriggerHooks =
    engine::detail::kHookTriggerEnter | engine::detail::kHookTriggerStay | engine::detail::kHookTriggerExit;
static_assert((engine::detail::HookMaskOf<EnemyCarTriggerDriveControl>() & kTriggerHooks) == 0);
static_assert((engine::detail::HookMaskOf<EnemyCarFrontDriveControl>() & kTriggerHooks) == engine::detail::kHookTriggerStay);
static_assert((engine::detail::HookMaskOf<EnemyCarSideDriveControl>() & kTriggerHooks) ==
              (engine::detail::kHookTriggerEnter | engine::detail::kHookTriggerExit));
}  // namespace

void EnemyCarTriggerDriveControl::Awake() {
  // Sized with the pool, so meeting neighbours on the road never allocates.
  listEnemiesInNeighbornhood.reserve(kNeighbourCapacity);
  RegisterMessage("InitializeVehicle", [this](std::string_view) { InitializeVehicle(); });
  // Subscribed when the pool builds the car rather than when it is first placed, so placing
  // traffic during the run allocates nothing; a car not yet placed has no neighbours to drop.
  EnemyCarsManager::eventEnemyVehicleDisabled.Add(this,
                                                  [this](EnemyCarControler& car) { HandleeventEnemyVehicleDisabled(car); });
}

EnemyCarTriggerDriveControl* EnemyCarTriggerDriveControl::Matching(const EnemyCarControler* own,
                                                                   const engine::Collider& other) const {
  if (!own || !own->isUsed) return nullptr;
  const engine::GameObject& object = other.GetGameObject();
  if (object.Layer() != Layers::EnemyDriveControlLayer()) return nullptr;
  EnemyCarTriggerDriveControl* trigger = object.GetComponent<EnemyCarTriggerDriveControl>();
  return trigger && trigger->direction == direction ? trigger : nullptr;
}

EnemyCarTriggerDriveControl* EnemyCarTriggerDriveControl::Matching(const engine::Collider& other) const {
  return Matching(enemyCarControler.Get(), other);
}

void EnemyCarTriggerDriveControl::Entered(engine::Collider& other) {
  if (direction != Direction::LeftRight) return;
  EnemyCarTriggerDriveControl* neighbour = Matching(other);
  if (!neighbour) return;
  const engine::ObjectId id = neighbour->Id();
  for (const auto& entry : listEnemiesInNeighbornhood)
    if (entry.Id() == id) return;
  listEnemiesInNeighbornhood.emplace_back(neighbour);
}

void EnemyCarTriggerDriveControl::Stayed(engine::Collider& other) {
  if (direction != Direction::FrontBack) return;
  // The own car is looked up once for the match and the exchange: nothing in between destroys it.
  EnemyCarControler* own = enemyCarControler.Get();
  EnemyCarTriggerDriveControl* ahead = Matching(own, other);
  if (!ahead) return;
  own->AvoidCrash(ahead->enemyCarControler.Get());
}

void EnemyCarTriggerDriveControl::Exited(engine::Collider& other) {
  if (direction != Direction::LeftRight) return;
  const EnemyCarTriggerDriveControl* neighbour = Matching(other);
  if (!neighbour) return;
  const engine::ObjectId id = neighbour->Id();
  std::erase_if(listEnemiesInNeighbornhood, [id](const auto& entry) { return entry.Id() == id; });
}

void EnemyCarTriggerDriveControl::RemoveFromListInactiveCars() {
  auto inactive = std::find_if(listEnemiesInNeighbornhood.begin(), listEnemiesInNeighbornhood.end(), [](const auto& entry) {
    const EnemyCarTriggerDriveControl* trigger = entry.Get();
    return !trigger || !trigger->GetGameObject().ActiveInHierarchy();
  });
  if (inactive != listEnemiesInNeighbornhood.end()) listEnemiesInNeighbornhood.erase(inactive);
}

void EnemyCarTriggerDriveControl::HandleeventEnemyVehicleDisabled(EnemyCarControler&) { RemoveFromListInactiveCars(); }

}  // namespace game
