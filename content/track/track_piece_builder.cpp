#include "content/track/track_piece_builder.hpp"

#include "engine/core/facades.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/track/terrain_helper.hpp"
#include "src/run/track/track_element.hpp"
#include "src/run/track/track_obstacle.hpp"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// Crash barrier standing in the middle of one lane: half the lane wide, so that a bike riding
// that lane runs into it and a bike in the next lane passes it; chest high, one unit deep.
constexpr Vector3 kObstacleSize{kLaneWidth * 0.5f, 1.2f, 1.0f};

void SetLayer(GameObject& object, std::string_view layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer >= 0) object.SetLayer(layer);
}

// A point of the piece's centre line at share u of its length, and the heading there (degrees).
struct ArcPoint {
  Vector3 position;
  float yaw = 0.0f;
};

ArcPoint PointOnArc(const PieceShape& shape, float u) {
  if (shape.turnDegrees == 0.0f) return {{0.0f, 0.0f, shape.length * u}, 0.0f};
  const float turn = Mathf::Abs(shape.turnDegrees) * Mathf::Deg2Rad;
  const float radius = shape.length / turn;
  const float angle = turn * u;
  const float side = shape.turnDegrees > 0.0f ? 1.0f : -1.0f;
  return {{side * radius * (1.0f - Mathf::Cos(angle)), 0.0f, radius * Mathf::Sin(angle)}, shape.turnDegrees * u};
}

GameObject* MakeChild(const std::string& name, Transform& parent, Vector3 localPosition,
                      Quaternion localRotation = Quaternion::Identity()) {
  GameObject* child = GameObject::Create(name, &parent);
  child->GetTransform().SetLocalPosition(localPosition);
  child->GetTransform().SetLocalRotation(localRotation);
  return child;
}

game::TerrainHelper* MakeJoint(const std::string& name, Transform& piece, const ArcPoint& at) {
  GameObject* joint = MakeChild(name, piece, at.position, Quaternion::Euler(0.0f, at.yaw, 0.0f));
  auto* helper = joint->AddComponent<game::TerrainHelper>();
  helper->direction = game::TurnDirection::Straight;
  const float half = kRoadWidth * 0.5f;
  helper->topCorners[0] = &MakeChild("Corner0", joint->GetTransform(), {-half, 0.0f, 0.0f})->GetTransform();
  helper->topCorners[1] = &MakeChild("Corner1", joint->GetTransform(), {half, 0.0f, 0.0f})->GetTransform();
  helper->InitSpawnTransform();
  return helper;
}

// A point at `offset` across the heading of a centre-line point (negative: left).
Vector3 Across(const ArcPoint& at, float offset) {
  return at.position + Quaternion::Euler(0.0f, at.yaw, 0.0f) * Vector3{offset, 0.0f, 0.0f};
}

// Barrier boxes on one side (`side` -1 left, +1 right). Within a piece each lane is the straight
// chord between its points at the two joints, so the boxes follow the chord of the edge between
// the side lane and the outermost lane, their inner faces on it: on a turn the arc would bulge
// into that lane. Consecutive pieces share their joints, so the barrier line is unbroken.
void AddBarriers(game::TrackElement& piece, const PieceShape& shape, float side, const std::string& name,
                 std::vector<engine::Ref<GameObject>>& into) {
  GameObject* holder = MakeChild("Barriers" + name, piece.GetTransform(), Vector3::Zero());
  const Vector3 from = Across(PointOnArc(shape, 0.0f), side * kBarrierOffset);
  const Vector3 to = Across(PointOnArc(shape, 1.0f), side * kBarrierOffset);
  const Vector3 along = to - from;
  const Quaternion heading = Quaternion::Euler(0.0f, Mathf::Atan2(along.x, along.z) * Mathf::Rad2Deg, 0.0f);
  const Vector3 outward = heading * Vector3{side * kBarrierThickness * 0.5f, kBarrierHeight * 0.5f, 0.0f};
  const float segmentLength = along.Magnitude() / static_cast<float>(kBarrierSegments);
  for (int k = 0; k < kBarrierSegments; ++k) {
    const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(kBarrierSegments);
    GameObject* barrier = MakeChild("Barrier" + name + "_" + std::to_string(k), holder->GetTransform(),
                                    Vector3::Lerp(from, to, u) + outward, heading);
    SetLayer(*barrier, game::Layers::Barrier);
    auto* box = barrier->AddComponent<engine::BoxCollider>();
    box->size = {kBarrierThickness, kBarrierHeight, segmentLength};
    into.push_back(barrier);
  }
}

}  // namespace

GameObject* BuildTrackPiece(const std::string& name, const PieceShape& shape, game::LaneMeasures* measures) {
  GameObject* root = GameObject::Create(name);
  auto* piece = root->AddComponent<game::TrackElement>();
  piece->laneCount = kLaneCount;
  Transform& transform = root->GetTransform();

  piece->backHelper = MakeJoint("BackHelper", transform, PointOnArc(shape, 0.0f));
  piece->frontHelper = MakeJoint("FrontHelper", transform, PointOnArc(shape, 1.0f));

  AddBarriers(*piece, shape, -1.0f, "Left", piece->barriersLeft);
  AddBarriers(*piece, shape, 1.0f, "Right", piece->barriersRight);
  // The side-lane looks: a bicycle lane, or a broken edge behind the barriers.
  const ArcPoint middle = PointOnArc(shape, 0.5f);
  const Quaternion heading = Quaternion::Euler(0.0f, middle.yaw, 0.0f);
  const float sideLane = kRoadWidth * 0.5f - kLaneWidth * 0.5f;
  auto sideObject = [&](const std::string& objectName, float offset) {
    return MakeChild(objectName, transform, middle.position + heading * Vector3{offset, 0.0f, 0.0f}, heading);
  };
  piece->bicycleTrack[0] = sideObject("BicycleTrackLeft", -sideLane);
  piece->bicycleTrack[1] = sideObject("BicycleTrackRight", sideLane);
  piece->destroyedTrack[0] = sideObject("DestroyedTrackLeft", -sideLane);
  piece->destroyedTrack[1] = sideObject("DestroyedTrackRight", sideLane);

  piece->InitializeTrackLanes();
  if (measures) {
    piece->CalculateTrackLength(*measures);
  } else {
    piece->CalculateTrackLength();
  }
  return root;
}

GameObject* BuildTrackObstacle(const std::string& name) {
  GameObject* root = GameObject::Create(name);
  SetLayer(*root, game::Layers::BarrierCrash);
  root->AddComponent<game::TrackObstacle>();
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->size = kObstacleSize;
  box->center = {0.0f, kObstacleSize.y * 0.5f, 0.0f};
  return root;
}

}  // namespace content
