#pragma once

// The rendering stand-in: cameras, renderers, materials, meshes, textures, the sprite kit's
// sprite and the display settings, recorded for the game and its tests to read.
#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/image_conversion.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_font.hpp"
#include "engine/render/texture2d.hpp"
