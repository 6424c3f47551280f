#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// Holds the mesh that the object's renderer draws.
class MeshFilter final : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
