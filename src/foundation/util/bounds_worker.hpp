#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// A helper object (not a component) that serves one component and reads its object's parts
// once, when it is made. Each part is none when the object lacks it.
class ComponentWorker {
 public:
  explicit ComponentWorker(engine::Component& served);
  virtual ~ComponentWorker() = default;

 protected:
  engine::Ref<engine::Component> component;
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::GameObject> sceneObject;
  engine::Ref<engine::Rigidbody> physicsBody;
  engine::Ref<engine::MeshFilter> meshFilter;
};

// Measures the world box of the served component's own renderer; the box stays as it was while
// there is no renderer.
class BoundsWorker : public ComponentWorker {
 public:
  explicit BoundsWorker(engine::Component& served) : ComponentWorker(served) {}

  // Recomputed on every read.
  [[nodiscard]] engine::Bounds Bounds();
  // The served component's position minus the box centre; zero while the box is the zero box.
  [[nodiscard]] engine::Vector3 TransformOffset();

  virtual void CalculateBounds();

 protected:
  engine::Bounds bounds;
};

// Measures the box around the meshes of the served object and its (active) descendants, in the
// meshes' own coordinates: the object's own mesh first (else the first one found), grown by every
// mesh found after the first. A first mesh with the zero box leaves it at that.
class MultiMeshBoundsWorker : public BoundsWorker {
 public:
  explicit MultiMeshBoundsWorker(engine::Component& served) : BoundsWorker(served) {}

  void CalculateBounds() override;
};

// Measures the box around the renderers of the served object and its (active) descendants whose
// objects lie on a layer of `allowedLayersMask`. When none passes, the box keeps its last value.
// Without any renderer every read warns and leaves the box as it was.
class MultiRendererBoundsWorker : public BoundsWorker {
 public:
  MultiRendererBoundsWorker(engine::Component& served, int allowedLayersMask);

  void CalculateBounds() override;

 private:
  std::vector<engine::Ref<engine::Renderer>> renderers;
  int allowedLayersMask;
  std::string missingWarning_;  // built once, logged on every read without renderers
};

}  // namespace game
