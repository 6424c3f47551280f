/*
 * Builds the traffic cars and the extra trigger volumes that vehicles carry. `BuildTrafficCar`
 * creates the root with its controller first, because the triggers made afterwards keep a pointer
 * to that controller and report through it. All the volumes, the model and the sound hang below
 * the "Body" child, so they travel with the kinematic body, and each volume's layer decides what
 * it can meet. The small helpers fix the shared conventions: children are placed in their parent's
 * space, and heights are measured up from the ground at y = 0.
 */
#include "content/world/traffic_templates.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/collisions/close_overtakes_observer.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/world/enemy_car_controler.hpp"
#include "src/world/enemy_car_trigger.hpp"
#include "src/world/enemy_car_trigger_drive_control.hpp"
#include "src/world/enemy_lane_move.hpp"
#include "src/world/enemy_model_behaviour.hpp"
#include "src/world/enemy_sound.hpp"
#include "src/world/trigger_behind_car.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using game::EnemyCarTriggerDriveControl;

// The trigger ahead of a car reaches three car lengths, so cars of one lane even out their speed
// before the rear one closes up; it is narrower than a lane, so neighbouring lanes never meet.
constexpr float kFrontTriggerWidth = 1.5f;
constexpr float kFrontTriggerReach = 14.0f;
// The trigger beside a car reaches past the centres of both neighbouring lanes (5.75 away).
constexpr float kSideTriggerWidth = 14.0f;
// The drive triggers are centred at half this height, so they stand on the ground whatever the
// height of the car.
constexpr float kDriveTriggerHeight = 1.0f;
// The close-overtake volume: the car with a margin of 2.5 at each side and 2 at each end.
constexpr float kOvertakeSideMargin = 2.5f;
constexpr float kOvertakeEndMargin = 2.0f;
constexpr float kOvertakeHeight = 2.0f;
constexpr float kWheelRadius = 0.35f;
constexpr const char* kTrafficClip = "Sounds/traffic";
constexpr float kTrafficVolume = 0.3f;

// An unknown layer name gives a negative index, and the object then keeps the layer it already
// has.
void SetLayer(GameObject& object, std::string_view layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer >= 0) object.SetLayer(layer);
}

GameObject* Child(const std::string& name, engine::Transform& parent, Vector3 localPosition = Vector3::Zero()) {
  GameObject* child = GameObject::Create(name, &parent);
  child->GetTransform().SetLocalPosition(localPosition);
  return child;
}

// `center` is in the object's own space. Callers leave the object at its parent's origin and
// offset the box instead, except for the trigger behind the car, which is moved itself.
engine::BoxCollider* TriggerBox(GameObject& object, Vector3 size, Vector3 center) {
  auto* box = object.AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  box->center = center;
  return box;
}

// Makes one speed-exchange volume. The direction picks the component class and is also stored in
// the component, so the two agree. The result points to the common base class, which lets the
// caller keep either kind.
EnemyCarTriggerDriveControl* DriveTrigger(const std::string& name, engine::Transform& body, game::EnemyCarControler& car,
                                          EnemyCarTriggerDriveControl::Direction direction, Vector3 size,
                                          Vector3 center) {
  GameObject* object = Child(name, body);
  SetLayer(*object, game::Layers::EnemyDriveControl);
  TriggerBox(*object, size, center);
  EnemyCarTriggerDriveControl* trigger = nullptr;
  if (direction == EnemyCarTriggerDriveControl::Direction::FrontBack)
    trigger = object->AddComponent<game::EnemyCarFrontDriveControl>();
  else
    trigger = object->AddComponent<game::EnemyCarSideDriveControl>();
  trigger->enemyCarControler = &car;
  trigger->direction = direction;
  return trigger;
}

// Builds the visible part of the car and fills in `look` on the way. It has to run before anything
// reads `look.turnModelTransform`, as `BuildTrafficCar` does for the lane move.
void BuildModel(engine::Transform& body, game::EnemyModelBehaviour& look, Vector3 size) {
  GameObject* model = Child("Model", body);
  model->AddComponent<engine::MeshRenderer>()->SetLocalBounds({{0.0f, size.y * 0.5f, 0.0f}, size});
  look.turnModelTransform = &model->GetTransform();
  const float halfWidth = size.x * 0.5f;
  const float halfLength = size.z * 0.5f;
  look.headlights = Child("Headlights", model->GetTransform(), {0.0f, 0.7f, halfLength});
  look.tailLights = Child("TailLights", model->GetTransform(), {0.0f, 0.8f, -halfLength});
  look.leftFrontBlinker = Child("LeftFrontBlinker", model->GetTransform(), {-halfWidth, 0.7f, halfLength});
  look.rightFrontBlinker = Child("RightFrontBlinker", model->GetTransform(), {halfWidth, 0.7f, halfLength});
  look.leftRearBlinker = Child("LeftRearBlinker", model->GetTransform(), {-halfWidth, 0.8f, -halfLength});
  look.rightRearBlinker = Child("RightRearBlinker", model->GetTransform(), {halfWidth, 0.8f, -halfLength});
  // The axles sit 0.9 m in from each end: z = 1.4 and -1.4 for a 4.6 m sedan, 3.35 and -3.35 for
  // an 8.5 m truck.
  const float axle = halfLength - 0.9f;
  const Vector3 wheelAt[4] = {{-halfWidth, kWheelRadius, axle},
                              {halfWidth, kWheelRadius, axle},
                              {-halfWidth, kWheelRadius, -axle},
                              {halfWidth, kWheelRadius, -axle}};
  // Wheels are added front pair first, left before right, which fixes their indices in
  // `look.wheels`.
  for (int i = 0; i < 4; ++i)
    look.wheels.emplace_back(&Child("Wheel" + std::to_string(i), model->GetTransform(), wheelAt[i])->GetTransform());
}

}  // namespace

// Both the template registration and the pool's list take their key from here, so they match. Two
// types with the same name would share one key.
std::string TrafficCarPath(const TrafficCarType& type) { return std::string("World/Traffic/") + type.name; }

GameObject* BuildTrafficCar(const TrafficCarType& type) {
  const Vector3 size = type.bodySize;
  GameObject* root = GameObject::Create(type.name);
  SetLayer(*root, game::Layers::EnemyCar);
  auto* car = root->AddComponent<game::EnemyCarControler>();
  auto* mover = root->AddComponent<game::PlayerTrackController>();
  mover->playerCar = false;
  mover->spawnNewElement = false;
  auto* look = root->AddComponent<game::EnemyModelBehaviour>();

  // The body is a child, not the root, so it can be displaced from the root, and its volumes and
  // model follow.
  GameObject* body = Child("Body", root->GetTransform());
  SetLayer(*body, game::Layers::EnemyCar);
  auto* rigidbody = body->AddComponent<engine::Rigidbody>();
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;

  GameObject* bodyTrigger = Child("BodyTrigger", body->GetTransform());
  SetLayer(*bodyTrigger, game::Layers::EnemyCar);
  TriggerBox(*bodyTrigger, size, {0.0f, size.y * 0.5f, 0.0f});
  bodyTrigger->AddComponent<game::EnemyCarTrigger>()->enemyCarControler = car;
  AddCarTriggerVolume(body->GetTransform(), size);

  const float halfLength = size.z * 0.5f;
  // The box begins at the front bumper. For a 4.6 m sedan the centre is 2.3 + 7 = 9.3, so it
  // covers z from 2.3 to 16.3; starting from half the length keeps the reach the same for longer
  // cars.
  DriveTrigger("FrontTrigger", body->GetTransform(), *car, EnemyCarTriggerDriveControl::Direction::FrontBack,
               {kFrontTriggerWidth, kDriveTriggerHeight, kFrontTriggerReach},
               {0.0f, kDriveTriggerHeight * 0.5f, halfLength + kFrontTriggerReach * 0.5f});
  // The controller keeps a pointer to this trigger, while the front one is reached only through
  // its object. The box is centred on the car, reaching 7 m to each side.
  car->triggerLeftRight =
      DriveTrigger("SideTrigger", body->GetTransform(), *car, EnemyCarTriggerDriveControl::Direction::LeftRight,
                   {kSideTriggerWidth, kDriveTriggerHeight, size.z}, {0.0f, kDriveTriggerHeight * 0.5f, 0.0f});

  GameObject* overtake = Child("CloseOvertakeTrigger", body->GetTransform());
  SetLayer(*overtake, game::Layers::CloseOvertake);
  // Margins count twice, once per side or end: a sedan of 1.9 by 4.6 gets a volume of 6.9 by 8.6.
  TriggerBox(*overtake, {size.x + 2.0f * kOvertakeSideMargin, kOvertakeHeight, size.z + 2.0f * kOvertakeEndMargin},
             {0.0f, kOvertakeHeight * 0.5f, 0.0f});
  overtake->AddComponent<game::CloseOvertakesObserver>()->vehicleController = car;

  BuildModel(body->GetTransform(), *look, size);
  // Needs the model built just above; earlier, the transform would still be unset. The model is a
  // sibling of the triggers, so moving it alone leaves the volumes in place.
  root->AddComponent<game::EnemyLaneMove>()->elementsToMove = {look->turnModelTransform};
  GameObject* sound = Child("Sound", body->GetTransform());
  auto* voice = sound->AddComponent<engine::AudioSource>();
  // The clip comes from the current engine's resources, so an engine must be current whenever this
  // builder runs.
  voice->clip = engine::Engine::Current().GetResources().Load<engine::AudioClip>(kTrafficClip);
  voice->loop = true;
  voice->volume = kTrafficVolume;
  sound->AddComponent<game::EnemySound>();
  return root;
}

// Has the same box as "BodyTrigger", but on an object of its own, since an object has one layer
// and the two volumes must meet different things.
GameObject* AddCarTriggerVolume(engine::Transform& carBody, Vector3 size) {
  GameObject* volume = Child("CarTrigger", carBody);
  SetLayer(*volume, game::Layers::CarTrigger);
  TriggerBox(*volume, size, {0.0f, size.y * 0.5f, 0.0f});
  return volume;
}

GameObject* AddTriggerBehindCar(engine::Transform& vehicleBody) {
  GameObject* object = GameObject::Create(game::TriggerBehindCar::kTag, &vehicleBody);
  // Forward is +z, so the offset is negative. With a depth of 12 the box covers 14 to 26 m behind
  // the body's origin.
  object->GetTransform().SetLocalPosition({0.0f, 0.0f, -kTriggerBehindCarDistance});
  SetLayer(*object, game::Layers::Car);
  // The tag is the same string as the object's name, so a lookup by either finds it.
  object->SetTag(game::TriggerBehindCar::kTag);
  auto* body = object->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  TriggerBox(*object, kTriggerBehindCarSize, {0.0f, kTriggerBehindCarSize.y * 0.5f, 0.0f});
  object->AddComponent<game::TriggerBehindCar>();
  return object;
}

}  // namespace content
