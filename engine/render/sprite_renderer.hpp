#pragma once

#include "engine/render/renderer.hpp"

namespace engine {

// Draws the sprite kit's quads; its bounds are the sprite's box.
class SpriteRenderer final : public Renderer {};

}  // namespace engine
