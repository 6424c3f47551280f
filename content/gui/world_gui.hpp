#pragma once

#include <string>

#include "engine/engine.hpp"
#include "src/touchui/button.hpp"
#include "src/touchui/cornered_element.hpp"

namespace content {

// Names of the world-space GUI's objects that the player looks up.
inline constexpr const char* kGuiCameraName = "GUICamera";
inline constexpr const char* kCameraSwitchName = "CameraSwitch";

// Builds the game scene's world-space GUI into the scene being built, away from the road: the
// orthographic "GUICamera", the touch dispatcher seeing only the "GUI" layer through it, and the
// camera switch (on: the chase camera follows the bike sideways; off: it holds its sideways
// place) pinned to the view's top-right corner.
void BuildWorldGui();

// The world-space GUI's rig alone: the "GUICamera" and the touch dispatcher seeing only the "GUI"
// layer through it.
void BuildGuiRig();
// A square toolkit button of the rig on the "GUI" layer: sprite, collider, button with the given
// action (its action component added) and a scaling look, pinned to a corner of the view.
engine::GameObject* BuildGuiButton(const std::string& name, game::ButtonActionType action, float size,
                                   game::CorneredElement::ScreenPlacement placement, engine::Vector2 margin);

// The "GUI" layer collides with no other layer.
void KeepGuiApart(engine::Engine& engine);

}  // namespace content
