/*
 * Maps a texture onto a six-vertex quad and sizes the quad from the camera's view height. The two
 * steps are independent, and each logs an error and changes nothing when a part it needs is
 * missing.
 */
#include "src/foundation/debug/mesh_master.hpp"

#include <string>

#include "engine/render/mesh_filter.hpp"
#include "engine/render/renderer.hpp"

namespace game {

void MeshMaster::SetMesh() {
  auto* filter = GetGameObject().GetComponent<engine::MeshFilter>();
  if (!filter || !filter->mesh) {
    engine::Debug::LogError("MeshMaster on " + Name() + " has no mesh");
    return;
  }
  engine::Mesh& mesh = *filter->mesh;
  engine::Debug::Log("Vertcies Count=" + std::to_string(mesh.vertices.size()));
  // In vertex order, two triangles sharing the diagonal from (1, 0) to (0, 1).
  constexpr engine::Vector2 kCorners[6] = {{1, 0}, {0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
  if (mesh.vertices.size() < 6) {
    engine::Debug::LogError("MeshMaster on " + Name() + " needs six vertices: the texture coordinates are left alone");
    return;
  }
  mesh.uv.resize(mesh.vertices.size());
  for (int i = 0; i < 6; ++i) mesh.uv[i] = kCorners[i];
  isSetUVMapping = true;
}

void MeshMaster::makePixelPerfect() {
  auto* renderer = GetGameObject().GetComponent<engine::Renderer>();
  engine::Camera* camera = mainCamera.Get();
  if (!renderer || !camera || !renderer->GetMaterial().mainTexture) {
    engine::Debug::LogError("MeshMaster on " + Name() + " needs a renderer with a texture and a camera");
    return;
  }
  const engine::Texture2D& texture = *renderer->GetMaterial().mainTexture;
  const float sx = SizeForPixelPerfect.x;
  const float sy = SizeForPixelPerfect.y;
  // With orthographic size 5 the view is 10 units high, so a 512 × 384 texture against 1024 × 768
  // scales to about 6.67 × 5. Both reference sides are divisors and must not be zero.
  const float viewHeight = 2.0f * camera->orthographicSize;
  GetTransform().SetLocalScale({static_cast<float>(texture.Width()) / sx * (sx / sy * viewHeight),
                                static_cast<float>(texture.Height()) / sy * viewHeight, 1.0f});
  isSetPixelPerfect = pixelPerfect;
}

}  // namespace game
