#pragma once

#include <string>

#include "engine/engine.hpp"

namespace game {

// The first object of every scene: creates the application-wide objects from their templates
// (the sound controller, the scene hand-off record and the quality object), each only when no
// object of the template's name exists yet, and names each copy after its template. The first
// two keep themselves across scene loads, so each scene adds only a new quality object.
class InstantiateSingletons : public engine::Component {
 public:
  void Awake() override;

  // Template paths; a copy is named after the path's last segment.
  std::string soundControllerTemplate;
  std::string loadingSettingsTemplate;
  std::string qualitySettingsTemplate;

  // The copies this component created (null when the object already existed).
  engine::Ref<engine::GameObject> soundController;
  engine::Ref<engine::GameObject> loadingSettings;
  engine::Ref<engine::GameObject> qualitySettings;

 private:
  static engine::GameObject* CreateOnce(const std::string& path);
};

}  // namespace game
