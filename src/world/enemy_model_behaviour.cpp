#include "src/world/enemy_model_behaviour.hpp"

#include "src/run/driving/player_track_controller.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

void EnemyModelBehaviour::Awake() {
  vehicle_ = GetGameObject().GetComponent<PlayerTrackController>();
  DisableBlinkers();
}

void EnemyModelBehaviour::SetActiveSafe(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void EnemyModelBehaviour::SwitchActiveSafe(engine::GameObject* object) {
  if (object) object->SetActive(!object->ActiveSelf());
}

void EnemyModelBehaviour::InitializeLights(bool oppositeDirection) {
  const bool night = LoadingSettings::gameScene == SceneType::Game4 || LoadingSettings::gameScene == SceneType::Game5;
  SetActiveSafe(headlights.Get(), night && oppositeDirection);
  SetActiveSafe(tailLights.Get(), night && !oppositeDirection);
  DisableBlinkers();
}

void EnemyModelBehaviour::DisableBlinkers() {
  SetActiveSafe(leftFrontBlinker.Get(), false);
  SetActiveSafe(rightFrontBlinker.Get(), false);
  SetActiveSafe(leftRearBlinker.Get(), false);
  SetActiveSafe(rightRearBlinker.Get(), false);
}

}  // namespace game
