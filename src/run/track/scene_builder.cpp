/*
 * Lists the object names of a stored layout as one text and composes layout paths from the data
 * folder and `sceneName`; nothing here reads or writes a file.
 */
#include "src/run/track/scene_builder.hpp"

namespace game {

std::string SceneBuilderData::ToString() const {
  std::string text = "[SceneBuilder: ]";
  for (const SceneObjectData& object : data) {
    text += object.name;
    text += ", ";
  }
  return text;
}

std::string SceneBuilder::DirectoryPath() const {
  return (engine::Application::Paths().dataPath / "Resources/SceneLayout").string();
}

std::string SceneBuilder::FilePath() const {
  return (engine::Application::Paths().dataPath / ("Resources/SceneLayout/" + sceneName + ".xml")).string();
}

}  // namespace game
