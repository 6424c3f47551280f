#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace game {

// One object of a stored scene layout.
struct SceneObjectData {
  std::string name;
  engine::Vector3 position;
  engine::Quaternion rotation;
};

// A stored scene layout; saving and loading it were editor tools and are not part of the game.
struct SceneBuilderData {
  std::vector<SceneObjectData> data;

  // "[SceneBuilder: ]" followed by each name and ", ". The text is used as it stands, so braces
  // in a name are safe.
  [[nodiscard]] std::string ToString() const;
};

// The path bookkeeping of the scene-layout builder.
class SceneBuilder final : public engine::Component {
 public:
  engine::Ref<engine::Transform> buildTarget;
  std::string sceneName;
  std::vector<engine::Ref<engine::GameObject>> sceneObjects;

  // The application's data folder joined with "Resources/SceneLayout".
  [[nodiscard]] std::string DirectoryPath() const;
  // The data folder joined with "Resources/SceneLayout/" + `sceneName` + ".xml".
  [[nodiscard]] std::string FilePath() const;

 private:
  SceneBuilderData sceneBuilder;
};

}  // namespace game
