#pragma once

#include <string_view>

namespace game {

// The command rows that both board routers run alike: the bridge's store, video and social
// requests, the sound switch, the level chooser's arrows and video unlock, and the track choice
// rows that load a game scene. Returns false when `name` is none of them.
bool RunSharedBoardCommand(std::string_view name);

// Loads `LoadingSettings::gameScene` through the scene loader (skipped with its error when the
// scene has none).
void LoadChosenGameScene();

}  // namespace game
