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

// Barrier boxes along the arc at `offset` from the centre line (negative: left).
void AddBarriers(game::TrackElement& piece, const PieceShape& shape, float offset, const std::string& side,
                 std::vector<engine::Ref<GameObject>>& into) {
  GameObject* holder = MakeChild("Barriers" + side, piece.GetTransform(), Vector3::Zero());
  const float segmentLength = shape.length / static_cast<float>(kBarrierSegments);
  for (int k = 0; k < kBarrierSegments; ++k) {
    const ArcPoint middle = PointOnArc(shape, (static_cast<float>(k) + 0.5f) / static_cast<float>(kBarrierSegments));
    const Quaternion heading = Quaternion::Euler(0.0f, middle.yaw, 0.0f);
    const Vector3 at = middle.position + heading * Vector3{offset, kBarrierHeight * 0.5f, 0.0f};
    GameObject* barrier = MakeChild("Barrier" + side + "_" + std::to_string(k), holder->GetTransform(), at, heading);
    SetLayer(*barrier, game::Layers::Barrier);
    auto* box = barrier->AddComponent<engine::BoxCollider>();
    box->size = {kBarrierThickness, kBarrierHeight, segmentLength};
    into.push_back(barrier);
  }
}

}  // namespace

GameObject* BuildTrackPiece(const std::string& name, const PieceShape& shape) {
  GameObject* root = GameObject::Create(name);
  auto* piece = root->AddComponent<game::TrackElement>();
  piece->laneCount = kLaneCount;
  Transform& transform = root->GetTransform();

  piece->backHelper = MakeJoint("BackHelper", transform, PointOnArc(shape, 0.0f));
  piece->frontHelper = MakeJoint("FrontHelper", transform, PointOnArc(shape, 1.0f));

  AddBarriers(*piece, shape, -kBarrierOffset, "Left", piece->barriersLeft);
  AddBarriers(*piece, shape, kBarrierOffset, "Right", piece->barriersRight);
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
  piece->CalculateTrackLength();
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
