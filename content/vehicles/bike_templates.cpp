#include "content/vehicles/bike_templates.hpp"

#include "content/track/track_piece_builder.hpp"
#include "content/world/traffic_templates.hpp"

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/animation/animation_state_controller.hpp"
#include "engine/animation/clip_player.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_emitter.hpp"
#include "src/economy/vehicle_wheels.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/collisions/player_car_trigger.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/game_over_mat_changer.hpp"
#include "src/run/gameplay/respawn_controller.hpp"
#include "src/run/gameplay/respawn_helper.hpp"
#include "src/run/input/overtake_trigger.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/presentation/model_tilt.hpp"
#include "src/run/presentation/skid_marks.hpp"
#include "src/run/presentation/vehicle_effects.hpp"
#include "src/run/score/player_vehicle_controler.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The overtake trigger reaches a car length ahead and behind and, to each side, the middle of
// the neighbouring lane, so that a car passed in the next lane leaves it.
constexpr Vector3 kOvertakeTriggerSize{2.0f * kLaneWidth, 2.0f, 8.0f};
// The ghost trigger of the respawn covers the bike with a margin.
constexpr Vector3 kGhostTriggerSize{2.0f, 2.0f, 4.0f};
constexpr float kWheelRadius = 0.33f;
constexpr float kWheelBase = 1.45f;
constexpr float kShakeClipSeconds = 0.4f;
constexpr float kSkidMarkWidth = 0.3f;

engine::BoxCollider* AddTriggerBox(GameObject& object, Vector3 size) {
  auto* box = object.AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  return box;
}

void AddOwnBody(GameObject& object) {
  auto* rigidbody = object.AddComponent<engine::Rigidbody>();
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;
}

// The model's moving parts, each inside the one before: the lean, the turn and the pitch; the
// wheels, the rider and the headlights ride on the pitched part.
struct BikeModel {
  engine::Transform* lean = nullptr;
  engine::Transform* turn = nullptr;
  engine::Transform* pitch = nullptr;
  engine::Transform* frontWheel = nullptr;
  engine::Transform* rearWheel = nullptr;
  engine::ClipPlayer* shake = nullptr;
  GameObject* headlights = nullptr;
};

BikeModel BuildModelParts(GameObject& model) {
  BikeModel parts;
  parts.shake = model.AddComponent<engine::ClipPlayer>();
  parts.shake->AddClip("shake", kShakeClipSeconds);
  parts.lean = &GameObject::Create("Lean", &model.GetTransform())->GetTransform();
  parts.turn = &GameObject::Create("Turn", parts.lean)->GetTransform();
  parts.pitch = &GameObject::Create("Pitch", parts.turn)->GetTransform();
  GameObject* front = GameObject::Create("FrontWheel", parts.pitch);
  front->GetTransform().SetLocalPosition({0.0f, kWheelRadius, kWheelBase * 0.5f});
  parts.frontWheel = &front->GetTransform();
  GameObject* rear = GameObject::Create("RearWheel", parts.pitch);
  rear->GetTransform().SetLocalPosition({0.0f, kWheelRadius, -kWheelBase * 0.5f});
  parts.rearWheel = &rear->GetTransform();
  GameObject::Create("Rider", parts.pitch)->AddComponent<engine::AnimationStateController>();
  parts.headlights = GameObject::Create("Headlights", parts.pitch);
  parts.headlights->GetTransform().SetLocalPosition({0.0f, 1.0f, kWheelBase * 0.5f});
  return parts;
}

// The rear tyre's contact point and the wheel smoke, on a parent the skid marks move one step
// ahead.
struct SkidContact {
  engine::Transform* parent = nullptr;
  engine::Transform* point = nullptr;
  engine::ParticleEmitter* smoke = nullptr;
};

SkidContact BuildSkidContact(GameObject& body) {
  SkidContact contact;
  contact.parent = &GameObject::Create("Skidmarks", &body.GetTransform())->GetTransform();
  GameObject* point = GameObject::Create("RearContact", contact.parent);
  point->GetTransform().SetLocalPosition({0.0f, 0.0f, -kWheelBase * 0.5f});
  contact.point = &point->GetTransform();
  contact.smoke = point->AddComponent<engine::ParticleEmitter>();
  contact.smoke->loop = true;
  contact.smoke->playOnAwake = true;
  return contact;
}

GameObject* BuildBike(int index) {
  GameObject* root = GameObject::Create("Bike" + std::to_string(index));

  GameObject* body = GameObject::Create("Body", &root->GetTransform());
  body->SetLayer(game::Layers::CarLayer());
  auto* rigidbody = body->AddComponent<engine::Rigidbody>();
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;
  engine::BoxCollider* mainCollider =
      AddTriggerBox(*body, {kBikeBodyWidth, kBikeBodyHeight, kBikeBodyLength});
  mainCollider->center = {0.0f, kBikeBodyHeight * 0.5f, 0.0f};
  body->AddComponent<game::PlayerCarTrigger>();
  AddTriggerBehindCar(body->GetTransform());

  GameObject* model = GameObject::Create("Model", &body->GetTransform());
  // The body and the rider, each with its own material; both darken when the run ends.
  model->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
      {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
  model->AddComponent<game::GameOverMatChanger>();
  BikeModel parts = BuildModelParts(*model);
  SkidContact contact = BuildSkidContact(*body);

  // The wide helper triggers ride on bodies of their own: contacts of colliders on one body are
  // also told to the body's object, and the body's crash rules must hear only the bike's own box.
  GameObject* overtake = GameObject::Create("OvertakeTrigger", &body->GetTransform());
  AddOwnBody(*overtake);
  AddTriggerBox(*overtake, kOvertakeTriggerSize);
  overtake->AddComponent<game::OvertakeTrigger>();

  // On the layer of the cars' "CarTrigger" volumes, which meet nothing else.
  GameObject* ghost = GameObject::Create("GhostTrigger", &body->GetTransform());
  ghost->SetLayer(game::Layers::CarTriggerLayer());
  AddOwnBody(*ghost);
  AddTriggerBox(*ghost, kGhostTriggerSize);
  ghost->AddComponent<game::RespawnHelper>();

  GameObject* cameraTarget = GameObject::Create("CameraTarget", &root->GetTransform());
  cameraTarget->SetTag("CameraTarget");

  auto* driving = root->AddComponent<game::PlayerVehicleController>();
  driving->playerCar = true;
  driving->spawnNewElement = true;
  driving->lane = kBikeBaseLane;
  driving->targetLane = kBikeTargetLane;
  driving->speed = kBikeStartSpeed;
  driving->laneChangeType = game::PlayerVehicleController::LaneChangeType::Standard;
  driving->model = model;
  driving->cameraTarget = cameraTarget;

  auto* score = root->AddComponent<game::PlayerVehicleControler>();
  score->transformToScale = &model->GetTransform();
  score->mainCollider = mainCollider;

  root->AddComponent<game::CollisionService>();
  auto* tilt = root->AddComponent<game::ModelTilt>();
  tilt->rotationType = game::ModelTilt::RotationType::Delayed;
  tilt->modelTransform = parts.lean;
  tilt->turnModelTransform = parts.turn;
  tilt->throttleModelTransform = parts.pitch;
  tilt->anim = parts.shake;
  tilt->wheels = {parts.frontWheel, parts.rearWheel};
  auto* skids = root->AddComponent<game::SkidMarks>();
  skids->modelTilt = tilt;
  skids->skidmarksParent = contact.parent;
  skids->singleSkidmark = contact.point;
  skids->smokeParticle = contact.smoke;
  skids->widthSkidMarks = kSkidMarkWidth;
  root->AddComponent<game::BikeAnimations>()->type =
      index % 2 == 0 ? game::BikeAnimations::BikeType::SportBike : game::BikeAnimations::BikeType::Chopper;
  root->AddComponent<game::VehicleEffects>()->headlights = parts.headlights;
  root->AddComponent<game::VehicleWheels>();
  auto* respawn = root->AddComponent<game::RespawnController>();
  respawn->trigger = ghost;
  return root;
}

}  // namespace

void RegisterVehicleTemplates(engine::Engine& engine) {
  for (int index = 0; index < game::PlayerCarsManager::kBikeCount; ++index)
    engine.GetResources().RegisterTemplate(std::string(game::PlayerCarsManager::Path) + std::to_string(index),
                                           [index] { return BuildBike(index); });
}

}  // namespace content
