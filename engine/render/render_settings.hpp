#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"

namespace engine {

// A shader known to the build, found by name.
struct Shader {
  std::string name;
};

// The scene's lighting and the shaders the build holds. The ambient light is recorded. Shaders
// are found by name; a name the build does not hold gives none. The build holds the built-in
// set below until a host adds or strips shaders. Obtain it with
// `Engine::Current().GetModule<RenderSettings>()`.
class RenderSettings final : public EngineModule {
 public:
  explicit RenderSettings(Engine&);

  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  // Linear distance fog, recorded: on or off, and the distances (world units from the camera)
  // at which it starts and at which it is full.
  bool fog = false;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  [[nodiscard]] const Shader* FindShader(std::string_view name) const;
  void AddShader(std::string_view name);
  void RemoveShader(std::string_view name);

 private:
  std::vector<Shader> shaders_;
};

}  // namespace engine
