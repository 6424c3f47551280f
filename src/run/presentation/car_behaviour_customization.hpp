#pragma once

#include <array>
#include <string>

#include "engine/engine.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "src/world/vehicle_controller.hpp"

namespace game {

// The developer panel that tunes the lane-world car: five values, kept under their own keys
// and once, at the first launch, under "stock_" copies. Drawn every GUI pass in screen pixels;
// off the editor every rectangle is doubled except the text fields' width of 50.
//
// The values live on the car's `VehicleBehaviour` (maxVelocity, minVelocity,
// rotationSensitivity) and its `TouchController` (maxSteer, steerSensitivity), both bound when
// the panel starts; Bind ties a value to another component's field. A field whose component is
// gone is skipped.
class CarBehaviourCustomization final : public engine::Component {
 public:
  static constexpr int kTunedCount = 5;
  static constexpr const char* kFirstRunKey = "is not first run";
  struct Tuned {
    const char* label;
    const char* key;
    const char* stockKey;
  };
  static constexpr std::array<Tuned, kTunedCount> kTuned{{
      {"Car MaxVel", "maxVelocity", "stock_maxVelocity"},
      {"Car MinVel", "minVelocity", "stock_minVelocity"},
      {"Car RotSensitivity", "rotationSensitivity", "stock_rotationSensitivity"},
      {"Car maxSteer", "maxSteer", "stock_maxSteer"},
      {"Car SteerSensitivity", "steerSensitivity", "stock_steerSensitivity"},
  }};

  engine::Ref<VehicleBehaviour> playerCarVehicleBehaviour;
  engine::Ref<TouchController> touchController;
  bool isConfigVisible = false;

  // Binds tuned value `index` (in the table's order) to a field of a component.
  template <typename C>
  void Bind(int index, C* owner, float C::*field) {
    if (index < 0 || index >= kTunedCount) return;
    bound_[static_cast<std::size_t>(index)] = {owner, owner ? &(owner->*field) : nullptr};
  }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void LoadStockParams() { Load(true); }
  void SaveStockParams() { Save(true); }
  void LoadParams() { Load(false); }
  void SaveParams() { Save(false); }

 private:
  struct Bound {
    engine::Ref<engine::Component> owner;
    float* value = nullptr;
  };

  // Stored zeros (and missing keys) leave a field unchanged.
  void Load(bool stock);
  void Save(bool stock);
  void DrawGui();
  [[nodiscard]] float* Value(int index) const;
  [[nodiscard]] engine::Rect Layout(float x, float y, float width, float height, bool fixedWidth = false) const;

  std::array<Bound, kTunedCount> bound_{};
};

}  // namespace game
