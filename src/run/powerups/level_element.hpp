#pragma once

#include <memory>

#include "engine/engine.hpp"

namespace game {

class MultiRendererBoundsWorker;

// Base of road items that can be switched on and off: pickups, and the lane-block world's
// obstacles and blocks. Measures itself over every renderer below it, whatever their layer.
class LevelElement : public engine::Component {
 public:
  LevelElement();
  ~LevelElement() override;

  // The combined world box of the item's renderers.
  [[nodiscard]] engine::Bounds Bounds();
  // The size of `Bounds`, computed on first use and cached (a cached zero is computed again).
  [[nodiscard]] engine::Vector3 Size();
  [[nodiscard]] bool IsActive() const { return isActive_; }
  // Storing a new value switches the item; the same value does nothing.
  void SetIsActive(bool active);
  // Sets the active flag of the object and of every object below it.
  static void SetActiveBelow(engine::GameObject& object, bool active);

 protected:
  // Switches the item's object and everything below it to the stored state.
  virtual void ChangeActivityState(bool state);

 private:
  std::unique_ptr<MultiRendererBoundsWorker> boundObject_;
  engine::Vector3 size_;
  bool isActive_ = true;
};

}  // namespace game
