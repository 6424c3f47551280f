#pragma once

namespace engine {
class Engine;
}

namespace content {

// Builds the menu scene into the scene being built: the scene loader and the screen controller
// with all its panels on one canvas (main screen, HUD, game over, level completed, level map,
// video-wait overlay, pop-up), the ad facade and the garage's least parts.
void BuildMenuScene();

// Registers the scene "Menu" and the level map's element templates and data.
void RegisterMenuScene(engine::Engine& engine);

// Builds a scene loader with the project's scene names into the scene being built.
void BuildScenesManager();

}  // namespace content
