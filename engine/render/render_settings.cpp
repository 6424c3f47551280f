/*
 * Keeps the shaders that can be found by name, starting with the built-in set; names must match
 * exactly, case included.
 */
#include "engine/render/render_settings.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kBuiltInShaders[] = {
    "Standard",         "Diffuse",         "Specular",          "Bumped Diffuse",        "Bumped Specular",
    "Unlit/Color",      "Unlit/Texture",   "Unlit/Transparent", "Mobile/Diffuse",        "Mobile/Bumped Specular",
    "Mobile/Unlit",     "Reflective/Diffuse", "Reflective/Bumped Specular", "Sprites/Default", "UI/Default",
};
}  // namespace

RenderSettings::RenderSettings(Engine&) {
  for (const char* name : kBuiltInShaders) shaders_.push_back(Shader{name});
}

// The pointer refers into the vector, so a later AddShader or RemoveShader can leave it dangling;
// use it before the list changes.
const Shader* RenderSettings::FindShader(std::string_view name) const {
  for (const Shader& shader : shaders_)
    if (shader.name == name) return &shader;
  return nullptr;
}

void RenderSettings::AddShader(std::string_view name) {
  // A name already present is left alone, which keeps each name in the list at most once.
  if (!FindShader(name)) shaders_.push_back(Shader{std::string(name)});
}

void RenderSettings::RemoveShader(std::string_view name) {
  std::erase_if(shaders_, [name](const Shader& shader) { return shader.name == name; });
}

}  // namespace engine
