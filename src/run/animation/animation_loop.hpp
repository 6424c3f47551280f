#pragma once

#include "engine/animation/clip_player.hpp"
#include "engine/engine.hpp"
#include "engine/render/particle_emitter.hpp"
#include "src/run/animation/scene_object_movement_animation.hpp"

namespace game {

// Replays its object's authored animation forever with a pause of `delay` seconds (drawn once
// in [0, 2]) before each play, on game time.
class AnimationLoop : public engine::Component {
 public:
  static constexpr float kMaxDelay = 2.0f;

  void Awake() override;

  engine::Ref<engine::ClipPlayer> anim;
  float delay = 0.0f;

 private:
  engine::Routine LoopAnimation(float wait);
};

// Starts its object's particle emitter.
class ParticleSystemWrapper : public engine::Component, public IAnimation {
 public:
  void Start() override { emitter_ = GetGameObject().GetComponent<engine::ParticleEmitter>(); }
  // Logs "PLAY" and starts the emitter.
  void Play() override;

 private:
  // Steps the emitter's time along real time for one cycle; nothing starts it.
  engine::Routine ProgressAnimation();

  engine::Ref<engine::ParticleEmitter> emitter_;
};

}  // namespace game
