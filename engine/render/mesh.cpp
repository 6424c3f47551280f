/*
 * Derives a mesh's box and its per-vertex normals from the vertex and index lists, rebuilding each
 * result from scratch.
 */
#include "engine/render/mesh.hpp"

namespace engine {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than from zero keeps the origin out of the box when the
  // mesh lies away from it.
  Vector3 min = vertices.front();
  Vector3 max = vertices.front();
  for (const Vector3& vertex : vertices) {
    min = Vector3::Min(min, vertex);
    max = Vector3::Max(max, vertex);
  }
  bounds_.SetMinMax(min, max);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::Zero());
  const std::size_t count = vertices.size();
  // An incomplete last triple is ignored: with 7 indices, i takes only 0 and 3.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i];
    const int b = triangles[i + 1];
    const int c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0) continue;
    const auto ia = static_cast<std::size_t>(a);
    const auto ib = static_cast<std::size_t>(b);
    const auto ic = static_cast<std::size_t>(c);
    if (ia >= count || ib >= count || ic >= count) continue;
    // Clockwise winding faces the viewer in a left-handed frame.
    const Vector3 face = Vector3::Cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia]);
    // The cross product is added unnormalised; its length is twice the triangle's area, which
    // gives larger triangles more weight.
    normals[ia] += face;
    normals[ib] += face;
    normals[ic] += face;
  }
  for (Vector3& normal : normals) normal = normal.Normalized();
}

}  // namespace engine
