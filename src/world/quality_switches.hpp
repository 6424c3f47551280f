#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace game {

// Puts its object on the layer `highQualityLayerName` at Medium or High device performance and
// on `lowQualityLayerName` at Low, when it starts.
class ChangeLayer : public engine::Component {
 public:
  void Start() override;

  std::string highQualityLayerName = "Car";
  std::string lowQualityLayerName = "Unreflective";
};

// Gives every shared material of its renderer that uses "Reflective/Diffuse" the shader
// "Mobile/Bumped Specular", when it starts.
class ChangeShader : public engine::Component {
 public:
  void Start() override;
};

// Switches the listed objects off with their descendants, when it starts.
class TurnOffEffect : public engine::Component {
 public:
  void Start() override;

  std::vector<engine::Ref<engine::GameObject>> effectsToTurnOff;
};

// An empty hook for objects to leave out on old devices.
class DisableObjectsForOldDevices : public engine::Component {};

}  // namespace game
