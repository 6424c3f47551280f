#include "src/world/coin.hpp"

#include "engine/math/same_bits.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/run/track/object_tree.hpp"
#include "src/run/track/track_element.hpp"
#include "src/world/coins_spawner.hpp"

namespace game {

using engine::Vector3;

namespace {
constexpr const char* kUnallowedTag = "TriggerBehindCar";
}  // namespace

void Coin::Awake() {
  body_ = GetGameObject().GetComponent<engine::Rigidbody>();
}

void Coin::OnEnable() {
  lerpSteep = 0.0f;
  goToPlayerCar = false;
  isPickedUp = false;
}

void Coin::SetIsActive(bool active) {
  if (active == isActive_) return;
  isActive_ = active;
  SetActiveWithChildren(GetGameObject(), active);
}

bool Coin::VehicleInactive() const {
  CoinsSpawner* spawner = spawner_;
  const PlayerVehicleController* player = spawner ? spawner->Player() : PlayerVehicleController::Instance();
  return player && player->isVehicleInactive;
}

void Coin::TryPick(const engine::Collider& other) {
  const engine::GameObject& object = other.GetGameObject();
  if (object.Layer() != Layers::CarLayer() || object.CompareTag(kUnallowedTag)) return;
  if (VehicleInactive()) return;
  CoinPicked();
}

void Coin::ShowPickEffect() {
  engine::GameObject* effect = pickEffect_.Get();
  if (!effect) return;
  const engine::Transform& own = GetTransform();
  effect->GetTransform().SetPosition(own.Position() + own.Up() * kEffectHeight);
  effect->GetTransform().SetRotation(engine::Quaternion::Identity());
  // Shown again from the start when it was still playing.
  if (effect->ActiveSelf()) effect->SetActive(false);
  SetActiveWithChildren(*effect, true);
}

void Coin::CoinPicked() {
  if (isPickedUp) return;
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::TakeAmmo);
  ShowPickEffect();
  isPickedUp = true;
  goToPlayerCar = false;
  if (CoinsManager* wallet = CoinsManager::Instance()) wallet->CoinPicked(*this);
  if (CoinsSpawner* spawner = spawner_) {
    spawner->DisableCoin(*this);
  } else if (CoinsSpawner* scene = CoinsSpawner::Instance()) {
    scene->DisableCoin(*this);
  }
}

void Coin::FixedUpdate() {
  if (!isActive_) return;
  CoinsSpawner* spawner = spawner_;
  // The piece it lies on was recycled (switched off) or is gone: the coin was missed. A piece
  // still switched on is on an active object; only otherwise is the object itself read.
  const TrackElement* piece = laidOn.Get();
  if (spawner && (!piece || !(piece->SwitchedOn() || piece->GetGameObject().ActiveInHierarchy()))) {
    spawner->DisableCoin(*this);
    return;
  }

  // A coin lying still without the magnet only looks up the player and the bike's centre for
  // the step. Once another coin did that with the player known, the rest has no effect.
  if (!goToPlayerCar && !isMagnet && engine::SameBits(lerpSteep, 0.0f) && spawner && spawner->PlayerSettledForStep())
    return;
  FollowPlayer(spawner);
}

void Coin::FollowPlayer(CoinsSpawner* spawner) {
  const PlayerVehicleControler* score = spawner ? spawner->Score() : PlayerVehicleControler::Instance();
  const engine::Collider* car = score ? score->mainCollider.Get() : nullptr;
  if (!car) return;
  if (VehicleInactive()) {
    // A crashed bike cannot pick the coin up: it stays where its flight stopped.
    goToPlayerCar = false;
    lerpSteep = 0.0f;
    return;
  }
  const Vector3 c = spawner ? spawner->PlayerCenter(*car) : car->Bounds().center;
  engine::Transform& transform = GetTransform();
  if (goToPlayerCar) {
    lerpSteep += kLerpStep;
    transform.SetPosition(Vector3::Lerp(transform.Position(), c, lerpSteep));
    return;
  }
  const float reach = spawner ? spawner->magnetDistance : 25.0f;
  if (isMagnet && Vector3::Distance(transform.Position(), c) < reach) goToPlayerCar = true;
}

}  // namespace game
