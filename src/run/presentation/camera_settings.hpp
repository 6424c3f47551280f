#pragma once

#include "engine/engine.hpp"

namespace game {

// The shared camera mode: follow the vehicle sideways or hold the sideways position.
class CameraSettings : public engine::Component {
 public:
  enum class CameraMoveType { MoveX = 0, FreezeX = 1 };

  static CameraSettings* Instance();

  CameraMoveType moveType = CameraMoveType::MoveX;

 private:
  static engine::Ref<CameraSettings> instance_;
};

}  // namespace game
