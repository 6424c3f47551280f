#pragma once

#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "src/economy/wheel_type.hpp"

namespace engine {
class Renderer;
}

namespace game {

// One wheel set object of a model, shown for its kind only.
class Wheel : public engine::Component {
 public:
  WheelType wheelType = WheelType::Wheel1;
};

// Applies a wheel kind to one part of a model: a wheel changer shows exactly the `Wheel`s among
// its children of that kind (none when no child carries it); a rider changer (`isBikeChanger`)
// gives its renderer the rider material configured for the kind, and keeps its material when
// there is none.
class WheelChanger : public engine::Component {
 public:
  void SetWheel(WheelType type);

  bool isBikeChanger = false;
  // The material looked up last (none when the kind has no rider record).
  std::shared_ptr<engine::Material> targetMaterial;

 private:
  void Initialize();

  std::vector<engine::Ref<Wheel>> wheels_;
  engine::Ref<engine::Renderer> rend_;
  bool initialized_ = false;
};

// The rider looks by wheel kind.
class BikersConfigurator : public engine::Component {
 public:
  struct Biker {
    WheelType wheelType = WheelType::Wheel1;
    std::shared_ptr<engine::Material> bikerMaterial;
  };

  static BikersConfigurator* Instance();

  // The material of the first record of that kind; none without one.
  [[nodiscard]] std::shared_ptr<engine::Material> GetBikerMaterial(WheelType wheel) const;

  std::vector<Biker> bikersConfigurations;

 private:
  static engine::Ref<BikersConfigurator> instance_;
};

}  // namespace game
