#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace content {

// Registers the scenery's textures at both resolutions ("Tex/Asphalt/high", "Tex/Asphalt/low").
void RegisterQualityTextures(engine::Engine& engine);

// Builds the game scene's roadside scenery with the switches that fit it to the device: its
// reflective and bump-mapped materials fall back to diffuse ones on a low-performance device,
// its asphalt takes the texture of the screen's resolution, the billboard's reflective material
// takes the mobile bump-mapped shader and its layer follows the performance class, and the
// costly effects (spray and heat haze) are switched off.
void BuildQualitySwitches();

}  // namespace content
