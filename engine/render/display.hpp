#pragma once

#include "engine/core/engine.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The device display's orientation settings as the game sets them: the orientation in force,
// and which orientations automatic rotation may turn to. Recorded only. Obtain it with
// `Engine::Current().GetModule<Display>()`.
class Display final : public EngineModule {
 public:
  explicit Display(Engine&) {}

  ScreenOrientation orientation = ScreenOrientation::Portrait;
  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;
};

}  // namespace engine
