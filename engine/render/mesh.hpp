#pragma once

#include <string>
#include <vector>

#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// Geometry as the renderer takes it: vertices with optional per-vertex normals, two texture
// coordinate sets and colours, and triangles as triples of vertex indices. Shared as an asset
// (std::shared_ptr). The bounds are the box around the vertices in the mesh's own space; they
// follow the vertices only when recalculated.
class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Vector2> uv2;
  std::vector<Color> colors;
  std::vector<int> triangles;

  [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  // The box around every vertex; the zero box for a mesh without vertices.
  void RecalculateBounds();
  // Per-vertex normals: the normalised sum of the (area-weighted) normals of the triangles that
  // use the vertex, with the engine's left-handed winding (clockwise seen from the front).
  // Triangles with an index outside the vertices are skipped.
  void RecalculateNormals();
  // Reorders data for the GPU; the stand-in only counts the calls.
  void Optimize() { ++optimizeCount_; }
  [[nodiscard]] int OptimizeCount() const { return optimizeCount_; }

 private:
  Bounds bounds_;
  int optimizeCount_ = 0;
};

}  // namespace engine
