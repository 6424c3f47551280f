#pragma once

namespace engine {
class Engine;
}

namespace content {

// Names of the world-space GUI's objects that the player looks up.
inline constexpr const char* kGuiCameraName = "GUICamera";
inline constexpr const char* kCameraSwitchName = "CameraSwitch";

// Builds the game scene's world-space GUI into the scene being built, away from the road: the
// orthographic "GUICamera", the touch dispatcher seeing only the "GUI" layer through it, and the
// camera switch (on: the chase camera follows the bike sideways; off: it holds its sideways
// place) pinned to the view's top-right corner.
void BuildWorldGui();

// The "GUI" layer collides with no other layer.
void KeepGuiApart(engine::Engine& engine);

}  // namespace content
