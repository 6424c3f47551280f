#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/texture2d.hpp"

namespace engine::ImageConversion {

// The texture as a PNG file's bytes, 8-bit RGBA, top row first; empty for an empty texture.
std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);

}  // namespace engine::ImageConversion
