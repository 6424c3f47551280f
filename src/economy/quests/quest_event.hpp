#pragma once

#include <string>

#include "engine/core/data_asset.hpp"
#include "engine/engine.hpp"

namespace game::Quests {

// A data-asset event channel the quests listen to. `Invoke` logs the asset's name followed by
// " Invoked" and raises `Invoked` with the value.
class Event : public engine::DataAsset {
 public:
  explicit Event(std::string name) : engine::DataAsset(std::move(name)), invokedLine_(Name() + " Invoked") {}

  void Invoke(int value);

  engine::Event<int> Invoked{"Quests.Event.Invoked"};

 private:
  std::string invokedLine_;  // built once, logged on every invoke
};

}  // namespace game::Quests
