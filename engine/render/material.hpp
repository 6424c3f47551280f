#pragma once

#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

// How a renderer draws: a shader chosen by name, a main colour and a main texture. Shared
// between renderers as an asset (std::shared_ptr); copying makes an independent instance.
struct Material {
  std::string name;
  std::string shaderName = "Standard";
  Color color = Color::White();
  std::shared_ptr<Texture2D> mainTexture;
};

}  // namespace engine
