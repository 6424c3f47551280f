#pragma once

#include "engine/core/engine.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The device display's settings as the game sets them: the orientation in force, which
// orientations automatic rotation may turn to, the frame rate the application asks for and how
// long the screen stays lit without a touch. Recorded only. Obtain it with
// `Engine::Current().GetModule<Display>()`.
class Display final : public EngineModule {
 public:
  // Values of `sleepTimeout` besides a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit Display(Engine&) {}

  int targetFrameRate = -1;              // frames per second; -1 is the platform's default
  int sleepTimeout = kSystemSetting;     // seconds

  ScreenOrientation orientation = ScreenOrientation::Portrait;
  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;
};

}  // namespace engine
