#include "src/run/presentation/effects_controller.hpp"

#include "src/foundation/pool/object_pool_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/presentation/visual_effect.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;

engine::Ref<EffectsController> EffectsController::instance_;

EffectsController* EffectsController::Instance() { return CachedInstance(instance_); }

void EffectsController::Awake() {
  ObjectPoolManager::Clear();
  engine::Transform* parent = instancesParent.Get();
  if (engine::GameObject* big = bigEffect.Get()) ObjectPoolManager::New(big, kBigEffects, parent, true);
  if (engine::GameObject* small = smallEffect.Get()) ObjectPoolManager::New(small, kSmallEffects, parent, true);
  // The subscription ends with this component.
  if (GameplayController* run = GameplayController::Instance()) run->eLiveLost.Add(this, [this] { LiveLost(); });
}

// The track world's bike is the loaded one; the lane world's record is filled by its scene.
// The player's explosions, which attach to the bike's model when lives are lost, are made on the
// model at once, so that a crash changes no child list (and allocates nothing).
void EffectsController::Start() {
  const PlayerCarsManager* cars = PlayerCarsManager::Instance();
  engine::GameObject* bike = cars ? cars->carObject.Get() : nullptr;
  const PlayerVehicleController* driving = bike ? bike->GetComponent<PlayerVehicleController>() : nullptr;
  engine::GameObject* model = driving ? driving->model.Get() : nullptr;
  if (engine::GameObject* player = playerCarEffect.Get())
    ObjectPoolManager::New(player, kPlayerCarEffects, model ? &model->GetTransform() : instancesParent.Get(), true);
  if (!model) return;
  playerCar = &model->GetTransform();
  if (engine::Renderer* renderer = model->GetComponentInChildren<engine::Renderer>(true)) {
    playerCarRend = renderer;
    originCarMaterials = renderer->SharedMaterials();
  }
}

engine::GameObject* EffectsController::Explode(engine::GameObject* effect, Vector3 position) {
  if (!effect) return nullptr;
  engine::GameObject* copy = ObjectPoolManager::Spawn(effect, position + explosionOffset, Quaternion::Identity());
  if (!copy) return nullptr;
  if (VisualEffect* visual = copy->GetComponent<VisualEffect>()) visual->Play();
  return copy;
}

engine::GameObject* EffectsController::ExplodeCar(engine::Transform* source) {
  explosionOffset = Vector3::Zero();
  return source ? Explode(bigEffect.Get(), source->Position()) : nullptr;
}

engine::GameObject* EffectsController::ExplodeObstacle(engine::Transform* source) {
  explosionOffset = Vector3::Zero();
  return source ? Explode(smallEffect.Get(), source->Position()) : nullptr;
}

void EffectsController::ExplodePlayerCar(engine::Transform* source) {
  explosionOffset = Vector3::Zero();
  if (!source) return;
  // It travels with the vehicle.
  if (engine::GameObject* copy = Explode(playerCarEffect.Get(), source->Position())) copy->GetTransform().SetParent(source);
}

void EffectsController::LiveLost() { ExplodePlayerCar(playerCar.Get()); }

void EffectsController::ReturnCarState() {
  if (engine::Renderer* renderer = playerCarRend.Get()) renderer->SetSharedMaterials(originCarMaterials);
}

}  // namespace game
