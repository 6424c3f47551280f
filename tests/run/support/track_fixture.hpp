#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/track/track_piece_builder.hpp"
#include "engine/engine.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/track/track_element.hpp"
#include "src/run/track/track_manager.hpp"
#include "support/scene_fixture.hpp"

namespace run_testing {

// A live engine with the project's layer table and fresh static tuning and saved values, plus
// builders for track pieces and sceneries.
class TrackFixture : public testing_support::SceneFixture {
 protected:
  TrackFixture() {
    game::Values::ResetForTests();
    game::Conf::ResetToDefaults();
    game::Layers::ResetForTests();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
  }
  ~TrackFixture() override {
    game::Values::ResetForTests();
    game::Conf::ResetToDefaults();
    game::Layers::ResetForTests();
  }

  // A piece built in the scene at a world pose.
  static game::TrackElement* MakePiece(const std::string& name, content::PieceShape shape,
                                       engine::Vector3 position = engine::Vector3::Zero(),
                                       engine::Quaternion rotation = engine::Quaternion::Identity()) {
    engine::GameObject* object = content::BuildTrackPiece(name, shape);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    return object->GetComponent<game::TrackElement>();
  }

  // Pieces attached one after the other at the front spawn markers, linked both ways, with
  // their world points built.
  static std::vector<game::TrackElement*> MakeChain(const std::vector<content::PieceShape>& shapes) {
    std::vector<game::TrackElement*> chain;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      game::TrackElement* piece = MakePiece("Piece" + std::to_string(i), shapes[i]);
      if (!chain.empty()) {
        const engine::Transform& spawn = *chain.back()->frontHelper->spawnTransform.Get();
        piece->GetTransform().SetPosition(spawn.Position());
        piece->GetTransform().SetRotation(spawn.Rotation());
        chain.back()->SetNext(piece);
        piece->SetPrevious(chain.back());
      }
      piece->CalculateWorldPoints();
      chain.push_back(piece);
    }
    return chain;
  }

  // Registers one template per name ("Test/<name>") building a straight piece (or a turn when
  // the name holds "Left" or "Right") and puts it into the scene; returns the scenery.
  game::SceneryConfiguration MakeScenery(const std::vector<std::string>& names, const std::vector<int>& copies) {
    game::SceneryConfiguration scenery;
    for (const std::string& name : names) {
      content::PieceShape shape{100.0f, 0.0f};
      if (name.find("Left") != std::string::npos) shape.turnDegrees = -15.0f;
      if (name.find("Right") != std::string::npos) shape.turnDegrees = 15.0f;
      const std::string path = "Test/" + name;
      Host().GetResources().RegisterTemplate(path, [name, shape] { return content::BuildTrackPiece(name, shape); });
      engine::GameObject* object = engine::Instantiate(path);
      object->SetName(name);
      object->GetTransform().SetPosition({0.0f, -1000.0f, 1000.0f * static_cast<float>(parked_++)});
      scenery.trackElements.push_back(object->GetComponent<game::TrackElement>());
    }
    scenery.instancesCount = copies;
    return scenery;
  }

  // A streaming object (not yet started) with the given sceneries for levels above 1.
  game::TrackManager* MakeManager(std::vector<game::SceneryConfiguration> sceneries) {
    engine::GameObject* object = engine::GameObject::Create("Track");
    auto* manager = object->AddComponent<game::TrackManager>();
    manager->sceneries = std::move(sceneries);
    return manager;
  }

 private:
  int parked_ = 1;
};

}  // namespace run_testing
