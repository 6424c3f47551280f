#pragma once

namespace engine {
class Engine;
}

namespace content {

// Builds the menu scene into the scene being built: the scene loader with the project's scene
// names and the screen controller with its panels (kept across scene loads).
void BuildMenuScene();

// Registers the scene "Menu".
void RegisterMenuScene(engine::Engine& engine);

}  // namespace content
