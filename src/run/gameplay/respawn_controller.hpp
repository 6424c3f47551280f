#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace engine {
class Renderer;
}

namespace game {

// Brings the bike back after the screens' continue offer: the bike becomes a ghost (collisions
// with traffic and obstacles ignored, the ghost trigger on) that blinks for 5 s of game time at
// the normal speed and stays a ghost until nothing has overlapped it for 0.1 s. The respawn also
// un-crashes the bike (the collision service's restart), so steering, the model and scoring come
// back with it.
class RespawnController : public engine::Component {
 public:
  static RespawnController* Instance();

  void Awake() override;

  // Ignored while a respawn runs.
  void Respawn(bool addLife);
  // The ghost state: the trigger and the layer-collision ignores.
  void IgnoreLayersCollision(bool state);
  void SetInvincibleActive(bool isActive);
  void IsTriggerStay(float time);

  [[nodiscard]] bool RespawnActive() const { return respawnActive_; }
  [[nodiscard]] bool IsRespawning() const { return isRespawning_; }

  engine::Ref<engine::GameObject> trigger;
  float lastTriggerTime = 0.0f;
  bool firstTriggerEnter = false;

 private:
  void SetRenderersEnabled(bool enabled);
  void FlipRenderers();
  void ShowImmortalParticles(bool shown);
  engine::Routine RespawnRoutine();
  engine::Routine InvincibilityRoutine();
  engine::Routine WaitForClearance();

  static engine::Ref<RespawnController> instance_;

  std::vector<engine::Ref<engine::Renderer>> renderers_;
  int playerLayer_ = -1;
  int enemyLayer_ = -1;
  int obstacleLayer_ = -1;
  bool isRespawning_ = false;
  bool invincibleEnabled_ = false;
  bool respawnActive_ = false;
};

}  // namespace game
