/*
 * Assembles the police car as a tree of objects and places copies of it on track pieces.
 * `BuildPoliceCar` puts the body, trigger box and `Police` component on the root and hangs
 * everything visible below one "Model" child, handing `Police` references to the parts as they are
 * made. `AttachPoliceCar` works from the template path instead of calling the builder, so
 * `BuildPoliceCar` has to be registered under `kPoliceCarPath` first.
 */
#include "content/world/police_templates.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/facades.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_emitter.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/track/track_element.hpp"
#include "src/world/police.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Also the height of the wheel centres, so the wheels touch y = 0 of the car.
constexpr float kWheelRadius = 0.35f;

GameObject* Child(const std::string& name, engine::Transform& parent, Vector3 localPosition) {
  GameObject* child = GameObject::Create(name, &parent);
  child->GetTransform().SetLocalPosition(localPosition);
  return child;
}

}  // namespace

GameObject* BuildPoliceCar() {
  const Vector3 size = kPoliceCarSize;
  GameObject* root = GameObject::Create("PoliceCar");
  const int layer = engine::LayerMask::NameToLayer(game::Layers::EnemyCar);
  // A negative index means the name has no layer; the root then keeps the layer it was created
  // with.
  if (layer >= 0) root->SetLayer(layer);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->isKinematic = false;
  body->useGravity = false;
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  // The car's origin lies on the ground, so the box is raised by half its height: 1.6 m tall, it
  // spans y 0 to 1.6.
  box->center = {0.0f, size.y * 0.5f, 0.0f};
  auto* police = root->AddComponent<game::Police>();

  GameObject* model = Child("Model", root->GetTransform(), Vector3::Zero());
  model->AddComponent<engine::MeshRenderer>()->SetLocalBounds({{0.0f, size.y * 0.5f, 0.0f}, size});
  const float halfWidth = size.x * 0.5f;
  const float halfLength = size.z * 0.5f;
  police->lights[0] = Child("LightBarRed", model->GetTransform(), {-0.4f, size.y, 0.0f});
  police->lights[1] = Child("LightBarBlue", model->GetTransform(), {0.4f, size.y, 0.0f});
  police->additionalLights.emplace_back(Child("Headlights", model->GetTransform(), {0.0f, 0.7f, halfLength}));
  police->additionalLights.emplace_back(Child("GrilleFlashers", model->GetTransform(), {0.0f, 0.5f, halfLength}));
  for (const char* side : {"Left", "Right"}) {
    const float x = side[0] == 'L' ? -0.8f : 0.8f;
    auto* world = Child(std::string("SmokeWorld") + side, model->GetTransform(), {x, 0.0f, -halfLength})
                      ->AddComponent<engine::ParticleEmitter>();
    world->playOnAwake = true;
    police->smokeWorld.emplace_back(world);
    auto* local = Child(std::string("SmokeLocal") + side, model->GetTransform(), {x, 0.0f, -halfLength})
                      ->AddComponent<engine::ParticleEmitter>();
    local->playOnAwake = true;
    police->smokeLocal.emplace_back(local);
  }
  const float axle = halfLength - 0.9f;
  // Front pair first, left before right, so indices 0 and 1 of `wheels` are the front ones. With a
  // length of 4.8 the axles sit at z = 1.5 and -1.5.
  const Vector3 wheelAt[4] = {{-halfWidth, kWheelRadius, axle},
                              {halfWidth, kWheelRadius, axle},
                              {-halfWidth, kWheelRadius, -axle},
                              {halfWidth, kWheelRadius, -axle}};
  for (int i = 0; i < 4; ++i)
    police->wheels.emplace_back(&Child("Wheel" + std::to_string(i), model->GetTransform(), wheelAt[i])->GetTransform());
  return root;
}

GameObject* AttachPoliceCar(game::TrackElement& piece) {
  GameObject* car = engine::Instantiate(kPoliceCarPath, &piece.GetTransform());
  if (!car) return nullptr;
  car->SetName("PoliceCar");
  if (piece.trackLane.empty()) return car;
  // An empty lane list has already returned, so the index can't be -1. A piece with two lanes
  // gives min(3, 1) = 1.
  const int lane = std::min(kPoliceLane, static_cast<int>(piece.trackLane.size()) - 1);
  const std::vector<Vector3>& points = piece.trackLane[static_cast<std::size_t>(lane)].points;
  // One point gives no segment to stand on or face along, and the unsigned `size() - 2` below
  // would wrap around. The car then stays where it was instantiated.
  if (points.size() < 2) return car;
  // Lane points are in the piece's own space; the car stands on the polyline through them.
  const float along = kPoliceProgress * static_cast<float>(points.size() - 1);
  // Progress counts points, not metres: six points give along = 1.67, so segment 1, two thirds of
  // the way to point 2. The clamp keeps `segment + 1` inside the list even for a progress of 1.
  const std::size_t segment = std::min(static_cast<std::size_t>(along), points.size() - 2);
  const Vector3 from = points[segment];
  const Vector3 to = points[segment + 1];
  car->GetTransform().SetLocalPosition(Vector3::Lerp(from, to, along - static_cast<float>(segment)));
  // Two coinciding points have no direction to look along, so the rotation is left alone.
  if ((to - from).SqrMagnitude() > 0.0f) car->GetTransform().SetLocalRotation(engine::Quaternion::LookRotation(to - from));
  return car;
}

}  // namespace content
