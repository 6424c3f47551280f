/*
 * Builds the object trees of a straight lane world: road blocks, traffic cars, obstacles, the
 * bullet and the player's bike. The larger builders create a root, hang children and components
 * below it and store pointers between them, so a part has to exist before the line that stores it.
 * Blocks, cars and obstacles have their origin on the road surface, while the bike's lies at ride
 * height. Layers drive the contacts: the builders assign them by name, and KeepBlockVolumesApart
 * narrows what a block's volumes can meet. Only the bullet is registered as a template here.
 */
#include "content/world/lane_world_templates.hpp"

#include <string>
#include <string_view>

#include "engine/animation/clip_player.hpp"
#include "engine/core/facades.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/track/terrain_helper.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/enemy_vehicle.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/model_behaviour.hpp"
#include "src/world/obstacle.hpp"
#include "src/world/player_vehicle.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "src/world/waypoint.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kRoadThickness = 1.0f;
constexpr float kTriggerDepth = 2.0f;
constexpr float kTriggerHeight = 4.0f;
constexpr float kBarrierHeight = 1.0f;
constexpr float kWheelRadius = 0.35f;
// Half of this travel goes into the ride height: 0.35 + 0.2 * 0.5 = 0.45.
constexpr float kSuspension = 0.2f;
constexpr float kGroundClearance = 0.15f;

// A name that resolves to a negative index leaves the object on its present layer.
void SetLayer(GameObject& object, std::string_view layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer >= 0) object.SetLayer(layer);
}

GameObject* Child(const std::string& name, engine::Transform& parent, Vector3 localPosition = Vector3::Zero()) {
  GameObject* child = GameObject::Create(name, &parent);
  child->GetTransform().SetLocalPosition(localPosition);
  return child;
}

engine::BoxCollider* Box(GameObject& object, Vector3 size, Vector3 center, bool trigger) {
  auto* box = object.AddComponent<engine::BoxCollider>();
  box->size = size;
  box->center = center;
  box->isTrigger = trigger;
  return box;
}

engine::WheelCollider* Wheel(engine::Transform& parent, const std::string& name, Vector3 at) {
  GameObject* object = Child(name, parent, at);
  auto* wheel = object->AddComponent<engine::WheelCollider>();
  wheel->radius = kWheelRadius;
  wheel->suspensionDistance = kSuspension;
  return wheel;
}

// The height of a wheeled body's origin above the road when its wheels sit at their origin's
// height: the wheels' ride height.
constexpr float kRideHeight = kWheelRadius + kSuspension * 0.5f;

}  // namespace

// The block's origin is the middle of its entry edge: the road runs from z = 0 to z = length, and
// x = 0 is the centre line.
game::TerrainElement* BuildLaneBlock(const std::string& name, const LaneBlockShape& shape) {
  const float width = shape.laneWidth * static_cast<float>(shape.lanes);
  const float half = width * 0.5f;
  GameObject* root = GameObject::Create(name);
  auto* block = root->AddComponent<game::TerrainElement>();

  GameObject* road = Child("Road", root->GetTransform());
  SetLayer(*road, game::Layers::Road);
  // Sinking the box by half its thickness puts its top face at y = 0, the height of the waypoints.
  const Vector3 roadCentre{0.0f, -kRoadThickness * 0.5f, shape.length * 0.5f};
  // The collider is one unit wider than the lanes on each side, which is the strip the barriers
  // stand on; the drawn bounds cover the lanes alone.
  Box(*road, {width + 2.0f, kRoadThickness, shape.length}, roadCentre, false);
  road->AddComponent<engine::MeshRenderer>()->SetLocalBounds({roadCentre, {width, kRoadThickness, shape.length}});

  // Waypoints sit in the middle of equal sections: length 100 with 5 points gives a step of 20 and
  // points at 10, 30, 50, 70 and 90. Half a step stays free at both ends, so equal blocks laid end
  // to end keep the same spacing across the seam.
  const float step = shape.length / static_cast<float>(shape.waypoints);
  GameObject* lanes = Child("Lanes", root->GetTransform());
  for (int lane = 0; lane < shape.lanes; ++lane) {
    GameObject* laneObject = Child("Lane" + std::to_string(lane), lanes->GetTransform());
    game::LaneWaypoints list;
    // The centre of the lane, counted from the left edge. Three lanes of width 4 give width 12 and
    // half 6, so the centres are -6 + 1/6 * 12 = -4, then 0 and 4.
    const float x = -half + (2.0f * static_cast<float>(lane) + 1.0f) / (2.0f * static_cast<float>(shape.lanes)) * width;
    for (int i = 0; i < shape.waypoints; ++i) {
      GameObject* point = Child("WP" + std::to_string(i), laneObject->GetTransform(),
                                {x, 0.0f, (static_cast<float>(i) + 0.5f) * step});
      point->AddComponent<game::Waypoint>()->speed = shape.waypointSpeed;
      list.waypoints.emplace_back(point);
    }
    // Lanes are appended from left to right, so a list's place in the block follows the lane
    // number.
    block->waypoints.push_back(std::move(list));
  }
  // The player's path is a single line along x = 0, whatever the lane count: with an even number
  // of lanes it runs on the border between the two middle ones.
  GameObject* path = Child("Path", root->GetTransform());
  game::LaneWaypoints player;
  for (int i = 0; i < shape.waypoints; ++i) {
    GameObject* point = Child("WP" + std::to_string(i), path->GetTransform(), {0.0f, 0.0f, (static_cast<float>(i) + 0.5f) * step});
    point->AddComponent<game::Waypoint>()->speed = shape.waypointSpeed;
    player.waypoints.emplace_back(point);
  }
  block->playerWaypoints.push_back(std::move(player));

  GameObject* triggers = Child("Triggers", root->GetTransform());
  // Both triggers lie wholly inside the block: the entry covers the first 2 units and the exit the
  // last 2. Centres raised by half the height make them stand on the road.
  GameObject* entry = Child("Entry", triggers->GetTransform(), {0.0f, 0.0f, kTriggerDepth * 0.5f});
  SetLayer(*entry, game::Layers::EnterTrigger);
  Box(*entry, {width, kTriggerHeight, kTriggerDepth}, {0.0f, kTriggerHeight * 0.5f, 0.0f}, true);
  GameObject* exit = Child("Exit", triggers->GetTransform(), {0.0f, 0.0f, shape.length - kTriggerDepth * 0.5f});
  SetLayer(*exit, game::Layers::ExitTrigger);
  block->passTrigger = Box(*exit, {width, kTriggerHeight, kTriggerDepth}, {0.0f, kTriggerHeight * 0.5f, 0.0f}, true);

  for (const float side : {-1.0f, 1.0f}) {
    // Half a unit beyond the edge with a box one unit wide puts the inner face exactly on the edge
    // of the outer lane. The object itself stays at z = 0, so its box is shifted by half the
    // length instead.
    GameObject* barrier = Child(side < 0.0f ? "BarrierLeft" : "BarrierRight", root->GetTransform(), {side * (half + 0.5f), 0.0f, 0.0f});
    SetLayer(*barrier, game::Layers::Barrier);
    Box(*barrier, {1.0f, kBarrierHeight, shape.length}, {0.0f, kBarrierHeight * 0.5f, shape.length * 0.5f}, true);
  }

  // The joint marks the far end of the road. Its corners are relative to it and stored left first,
  // then right.
  GameObject* joint = Child("Joint", root->GetTransform(), {0.0f, 0.0f, shape.length});
  auto* helper = joint->AddComponent<game::TerrainHelper>();
  helper->direction = game::TurnDirection::Straight;
  helper->topCorners[0] = &Child("Corner0", joint->GetTransform(), {-half, 0.0f, 0.0f})->GetTransform();
  helper->topCorners[1] = &Child("Corner1", joint->GetTransform(), {half, 0.0f, 0.0f})->GetTransform();
  block->helper = helper;
  return block;
}

// The root carries the physics and the driving, the child "Model" the look, so the visible part
// can be moved without moving the body.
game::EnemyVehicle* BuildLaneCar(const LaneCarShape& shape) {
  GameObject* root = GameObject::Create(shape.name);
  SetLayer(*root, game::Layers::EnemyCar);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = 1000.0f;
  // The body rides clear of the road: only the wheels touch it.
  Box(*root, shape.size, {0.0f, kGroundClearance + shape.size.y * 0.5f, 0.0f}, false);
  auto* vehicle = root->AddComponent<game::VehicleBehaviour>();
  vehicle->maxVelocity = shape.maxVelocity;
  vehicle->minVelocity = shape.maxVelocity * 0.5f;
  // Wheels sit 0.8 in from the bumpers and 0.2 in from the sides: a car 1.8 wide and 4.2 long gets
  // 0.7 and 1.3. A shape shorter than 1.6 or narrower than 0.4 would turn these negative and swap
  // front with back or left with right.
  const float axle = shape.size.z * 0.5f - 0.8f;
  const float track = shape.size.x * 0.5f - 0.2f;
  // The car's origin is on the road (it is placed at a waypoint): its wheels sit at ride height.
  GameObject* wheels = Child("Wheels", root->GetTransform(), {0.0f, kRideHeight, 0.0f});
  vehicle->frontWheels = {Wheel(wheels->GetTransform(), "FL", {-track, 0.0f, axle}),
                          Wheel(wheels->GetTransform(), "FR", {track, 0.0f, axle})};
  vehicle->backWheels = {Wheel(wheels->GetTransform(), "BL", {-track, 0.0f, -axle}),
                         Wheel(wheels->GetTransform(), "BR", {track, 0.0f, -axle})};
  root->AddComponent<game::EnemyVehicleController>();
  root->AddComponent<game::EnemyVehicle>();
  root->AddComponent<game::BulletCollisionObserver>();

  GameObject* model = Child("Model", root->GetTransform());
  SetLayer(*model, game::Layers::EnemyCar);
  auto* look = root->AddComponent<game::ModelBehaviour>();
  auto* crash = model->AddComponent<engine::ClipPlayer>();
  crash->AddClip("Crash", 1.0f);
  look->crashAnim = crash;
  look->modelTransform = &model->GetTransform();
  // A car uses one transform for both roles; the bike splits them over two nested objects.
  look->yRotationModelTransform = &model->GetTransform();
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->SetLocalBounds({{0.0f, shape.size.y * 0.5f, 0.0f}, shape.size});
  vehicle->rend = renderer;
  vehicle->modelTrans = &model->GetTransform();
  // The second letter of the name sorts the wheel into the front or back list, so a renamed wheel
  // must keep F there if it is a front one. These are the wheels of the look, separate from the
  // colliders above.
  for (const char* wheel : {"WFL", "WFR", "WBL", "WBR"})
    (wheel[1] == 'F' ? look->frontWheelsTransform : look->backWheelsTransform)
        .emplace_back(&Child(wheel, model->GetTransform())->GetTransform());
  return root->GetComponent<game::EnemyVehicle>();
}

// The obstacle stands on its origin: the solid box is on the root, while the drawn part is a child
// listed in `tabObstacles`.
game::Obstacle* BuildLaneObstacle(const std::string& name, Vector3 size) {
  GameObject* root = GameObject::Create(name);
  SetLayer(*root, game::Layers::Obstacle);
  Box(*root, size, {0.0f, size.y * 0.5f, 0.0f}, false);
  GameObject* piece = Child("Piece", root->GetTransform());
  SetLayer(*piece, game::Layers::Obstacle);
  piece->AddComponent<engine::MeshRenderer>()->SetLocalBounds({{0.0f, size.y * 0.5f, 0.0f}, size});
  auto* obstacle = root->AddComponent<game::Obstacle>();
  obstacle->tabObstacles.emplace_back(piece);
  root->AddComponent<game::BulletCollisionObserver>();
  return obstacle;
}

GameObject* BuildLaneBullet() {
  GameObject* root = GameObject::Create("Bullet");
  SetLayer(*root, game::Layers::Bullet);
  // As long as a step of its flight, so it cannot pass through a thin obstacle between steps.
  Box(*root, {0.2f, 0.2f, 2.2f}, Vector3::Zero(), true);
  auto* bullet = root->AddComponent<game::BulletScript>();
  // The box length of 2.2 is tied to this value: at 2.0 a step, successive positions overlap by
  // 0.2. A faster bullet needs a longer box.
  bullet->bulletVelocity = 2.0f;
  bullet->flyDistance = 100.0f;
  return root;
}

// The bike is two bodies: the root rolls on the wheels, and the model, which holds the solid box,
// is tied to it by a slider.
LaneBike BuildLaneBike(const LaneBikeShape& shape, engine::Transform* parent) {
  LaneBike bike;
  GameObject* root = GameObject::Create("PlayerCar", parent);
  SetLayer(*root, game::Layers::Car);
  // Unlike the cars, the root itself is lifted to ride height, so the wheels need no offset of
  // their own.
  root->GetTransform().SetLocalPosition({0.0f, kRideHeight, 2.0f});
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = 1000.0f;
  auto* vehicle = root->AddComponent<game::VehicleBehaviour>();
  vehicle->minVelocity = shape.minVelocity;
  vehicle->maxVelocity = shape.maxVelocity;
  GameObject* wheels = Child("Wheels", root->GetTransform());
  vehicle->frontWheels = {Wheel(wheels->GetTransform(), "Front", {0.0f, 0.0f, 0.7f})};
  vehicle->backWheels = {Wheel(wheels->GetTransform(), "Back", {0.0f, 0.0f, -0.7f})};
  auto* driver = root->AddComponent<game::LaneVehicleContoller>();
  driver->parentBody = body;

  GameObject* model = Child("Model", root->GetTransform(), {0.0f, 0.3f, 0.0f});
  SetLayer(*model, game::Layers::Car);
  auto* modelBody = model->AddComponent<engine::Rigidbody>();
  // The model body has no weight of its own to pull on the slider; its height comes from the joint
  // to the root.
  modelBody->useGravity = false;
  auto* slider = model->AddComponent<engine::SliderJoint>();
  slider->connectedBody = body;
  // The limits are symmetric around the built position, so `slide` must not be negative or the
  // lower one would exceed the upper.
  slider->lowerLimit = -shape.slide;
  slider->upperLimit = shape.slide;
  Box(*model, {0.8f, 1.4f, 2.0f}, {0.0f, 0.9f, 0.0f}, false);
  // These sit beside the box and its body, since contacts are reported to the object of the body
  // that was hit.
  model->AddComponent<game::PlayerVehicle>();
  model->AddComponent<game::PlayerVehicleCollisionObserver>();
  driver->modelBody = modelBody;
  driver->modelTransform = &model->GetTransform();

  // Roll is nested in yaw, so each rotation has its own transform and the lean follows the
  // heading. The collider stays on the model and turns with neither.
  GameObject* yaw = Child("Yaw", model->GetTransform());
  GameObject* roll = Child("Roll", yaw->GetTransform());
  auto* renderer = roll->AddComponent<engine::MeshRenderer>();
  renderer->SetLocalBounds({{0.0f, 0.8f, 0.0f}, {0.8f, 1.6f, 2.0f}});
  vehicle->rend = renderer;
  vehicle->modelTrans = &model->GetTransform();
  auto* look = root->AddComponent<game::ModelBikeBehaviour>();
  look->modelTransform = &roll->GetTransform();
  look->yRotationModelTransform = &yaw->GetTransform();
  look->bodySideRotation = {0.0f, 0.0f, 25.0f};
  // The rider's clips: standing, riding and leaning into either side.
  auto* rider = Child("Rider", roll->GetTransform())->AddComponent<engine::ClipPlayer>();
  // Clip names end in the motor name held at this moment, so `look` must exist first, and a later
  // change of `motorName` would not rename the clips.
  for (const char* clip : {"stop", "ride", "left", "right"}) rider->AddClip(clip + look->motorName, 1.0f, true);
  look->bikerAnim = rider;
  look->frontWheelsTransform.emplace_back(&Child("FrontWheel", roll->GetTransform(), {0.0f, 0.0f, 0.7f})->GetTransform());
  look->backWheelsTransform.emplace_back(&Child("BackWheel", roll->GetTransform(), {0.0f, 0.0f, -0.7f})->GetTransform());
  GameObject* particles = Child("ImmortalParticles", model->GetTransform());
  vehicle->immortalParticles = particles;

  bike.vehicle = vehicle;
  bike.model = model;
  // At the height of the traffic and of the obstacles.
  bike.leftMuzzle = &Child("LeftMuzzle", model->GetTransform(), {-0.4f, 0.2f, 1.2f})->GetTransform();
  // The muzzles are 0.2 ahead of the model's box, whose front face is at 1.2 - 0.2 = 1.0.
  bike.rightMuzzle = &Child("RightMuzzle", model->GetTransform(), {0.4f, 0.2f, 1.2f})->GetTransform();
  return bike;
}

// Makes the entry, exit and barrier volumes ignore every layer but the two car layers, each other
// included, so bullets and obstacles do not touch them. It only adds exclusions and does not
// switch any pair back on.
void KeepBlockVolumesApart(engine::Engine& engine) {
  engine::LayerNames& names = engine.GetLayers();
  const int car = names.NameToLayer(game::Layers::Car);
  const int enemyCar = names.NameToLayer(game::Layers::EnemyCar);
  engine::PhysicsWorld& physics = engine.GetModule<engine::PhysicsWorld>();
  for (const std::string_view volumeName : {game::Layers::EnterTrigger, game::Layers::ExitTrigger, game::Layers::Barrier}) {
    const int volume = names.NameToLayer(volumeName);
    // An unknown volume has no row to change. An unknown car layer needs no such check: a negative
    // index matches no layer in the loop, so it merely exempts nothing.
    if (volume < 0) continue;
    for (int layer = 0; layer < engine::LayerNames::kCount; ++layer)
      if (layer != car && layer != enemyCar) physics.IgnoreLayerCollision(volume, layer, true);
  }
}

void RegisterLaneWorldTemplates(engine::Engine& engine) {
  engine.GetResources().RegisterTemplate(kLaneBulletPath, [] { return BuildLaneBullet(); });
}

}  // namespace content
