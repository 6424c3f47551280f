/*
 * Replays a clip in an endless routine and starts a particle emitter on request. Both look their
 * component up on their own object and do nothing when it is gone.
 */
#include "src/run/animation/animation_loop.hpp"

#include <string>

namespace game {

void AnimationLoop::Awake() {
  anim = GetGameObject().GetComponent<engine::ClipPlayer>();
  delay = engine::Random::Range(0.0f, kMaxDelay);
  StartRoutine("LoopAnimation", LoopAnimation(delay));
}

engine::Routine AnimationLoop::LoopAnimation(float wait) {
  co_await engine::WaitForSeconds{wait};
  for (;;) {
    if (engine::ClipPlayer* player = anim.Get()) player->Play();
    // The end of a clip is noticed in one-second steps. A 1.4 s clip is seen as finished at 2 s,
    // so with a `wait` of 0.5 the next play comes about 2.5 s after the last.
    co_await engine::WaitForSeconds{1.0f};
    while (anim && anim->IsPlaying()) co_await engine::WaitForSeconds{1.0f};
    co_await engine::WaitForSeconds{wait};
  }
}

void ParticleSystemWrapper::Play() {
  engine::Debug::Log("PLAY");
  if (engine::ParticleEmitter* emitter = emitter_.Get()) emitter->Play();
}

engine::Routine ParticleSystemWrapper::ProgressAnimation() {
  const float started = engine::Time::RealtimeSinceStartup();
  for (;;) {
    // Fetched again each frame, since the emitter may be destroyed between frames.
    engine::ParticleEmitter* emitter = emitter_.Get();
    if (!emitter) co_return;
    const float elapsed = engine::Time::RealtimeSinceStartup() - started;
    if (elapsed > emitter->duration) co_return;
    emitter->SetTime(elapsed);
    engine::Debug::Log(std::to_string(elapsed));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
