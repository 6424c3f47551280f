#pragma once

namespace game {

// The first level's hint about the car ahead: hold the screen to pass it, or release.
enum class TutorialState { TapAndHold = 0, Release = 1 };

}  // namespace game
