#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/layer_names.hpp"

namespace game {

// The numbers of the named physics layers that collision rules and ray casts test against,
// looked up by name in the engine's layer table once, on first use. A name the table lacks gives
// -1 (reported once).
class Layers {
 public:
  static constexpr std::string_view Road = "Road";
  static constexpr std::string_view ExitTrigger = "ExitTrigger";
  static constexpr std::string_view EnterTrigger = "EnterTrigger";
  static constexpr std::string_view Obstacle = "Obstacle";
  static constexpr std::string_view EnemyCar = "EnemyCar";
  static constexpr std::string_view Barrier = "Barrier";
  static constexpr std::string_view Bullet = "Bullet";
  static constexpr std::string_view Car = "Car";
  static constexpr std::string_view CarTrigger = "CarTrigger";
  static constexpr std::string_view CloseOvertake = "CloseOvertake";
  static constexpr std::string_view BarrierCrash = "BarrierCrash";
  // Further layers that other parts of the game look up by name.
  static constexpr std::string_view Coin = "Coin";
  static constexpr std::string_view PowerUp = "PowerUp";
  static constexpr std::string_view EnemyDriveControl = "EnemyDriveControl";
  static constexpr std::string_view Unreflective = "Unreflective";
  // The world-space GUI seen by the GUI camera, and the layer that hides GUI objects from it.
  static constexpr std::string_view GUI = "GUI";
  static constexpr std::string_view GUIInvisible = "GUIInvisible";

  // The project's layer table: every name above with its number. Layer 31 stays unnamed, so the
  // mask bit of a missing layer (-1 shifts to bit 31) matches nothing.
  struct Entry {
    int layer;
    std::string_view name;
  };
  static constexpr std::array<Entry, 17> kProjectLayers{{
      {8, Road},
      {9, ExitTrigger},
      {10, EnterTrigger},
      {11, Obstacle},
      {12, EnemyCar},
      {13, Barrier},
      {14, Bullet},
      {15, Car},
      {16, CarTrigger},
      {17, CloseOvertake},
      {18, BarrierCrash},
      {19, Coin},
      {20, PowerUp},
      {21, EnemyDriveControl},
      {22, Unreflective},
      {23, GUI},
      {24, GUIInvisible},
  }};
  // Writes the project's layer table into the engine's (start-up and tests).
  static void ApplyProjectLayerTable(engine::LayerNames& table);

  [[nodiscard]] static int RoadLayer() { return Get().numbers_[0]; }
  [[nodiscard]] static int ExitTriggerLayer() { return Get().numbers_[1]; }
  [[nodiscard]] static int EnterTriggerLayer() { return Get().numbers_[2]; }
  [[nodiscard]] static int ObstacleLayer() { return Get().numbers_[3]; }
  [[nodiscard]] static int EnemyCarLayer() { return Get().numbers_[4]; }
  [[nodiscard]] static int BarrierLayer() { return Get().numbers_[5]; }
  [[nodiscard]] static int BulletLayer() { return Get().numbers_[6]; }
  [[nodiscard]] static int CarLayer() { return Get().numbers_[7]; }
  [[nodiscard]] static int CarTriggerLayer() { return Get().numbers_[8]; }
  [[nodiscard]] static int CloseOvertakeLayer() { return Get().numbers_[9]; }
  [[nodiscard]] static int BarrierCrashLayer() { return Get().numbers_[10]; }
  [[nodiscard]] static int CoinLayer() { return Get().numbers_[11]; }
  [[nodiscard]] static int PowerUpLayer() { return Get().numbers_[12]; }
  [[nodiscard]] static int EnemyDriveControlLayer() { return Get().numbers_[13]; }
  [[nodiscard]] static int UnreflectiveLayer() { return Get().numbers_[14]; }
  [[nodiscard]] static int GUILayer() { return Get().numbers_[15]; }
  [[nodiscard]] static int GUIInvisibleLayer() { return Get().numbers_[16]; }

  // Forgets the looked-up numbers, so the next use reads the engine's table again (tests).
  static void ResetForTests() { instance_.reset(); }

 private:
  Layers();
  static const Layers& Get();

  std::array<int, kProjectLayers.size()> numbers_{};
  static std::optional<Layers> instance_;
};

}  // namespace game
