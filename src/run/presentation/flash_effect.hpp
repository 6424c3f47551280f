#pragma once

#include <memory>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// A white flash: its renderer shows opaque white at alpha 0.95 and fades by 0.05 at the end of
// every frame, so it shows for 20 frames; then the renderer is switched off.
class FlashEffect : public engine::Component {
 public:
  static FlashEffect* Instance();

  void Awake() override;
  // Restarts the flash.
  void Play();

 private:
  engine::Routine FlashRoutine();
  void SetAlpha(float alpha);

  static engine::Ref<FlashEffect> instance_;
  engine::Ref<engine::Renderer> rend_;
  std::shared_ptr<engine::Material> mat_;
};

}  // namespace game
