#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

inline constexpr const char* kBigExplosionPath = "Effects/BigExplosion";
inline constexpr const char* kSmallExplosionPath = "Effects/SmallExplosion";
inline constexpr const char* kPlayerExplosionPath = "Effects/PlayerExplosion";

// Registers the three explosion templates: a pooled effect marker and a burst of particles.
void RegisterEffectTemplates(engine::Engine& engine);

// Builds the scene's explosion controller with one switched-off copy of each template for its
// pools to copy.
void BuildEffects();

}  // namespace content
