#pragma once

#include <string>

#include "engine/engine.hpp"

namespace game::Quests {

// A data-asset event channel the quests listen to. `Invoke` logs the asset's name followed by
// " Invoked" and raises `Invoked` with the value.
class Event {
 public:
  explicit Event(std::string name) : name_(std::move(name)), invokedLine_(name_ + " Invoked") {}

  void Invoke(int value);
  [[nodiscard]] const std::string& Name() const { return name_; }

  engine::Event<int> Invoked{"Quests.Event.Invoked"};

 private:
  std::string name_;
  std::string invokedLine_;  // built once, logged on every invoke
};

}  // namespace game::Quests
