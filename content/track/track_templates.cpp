#include "content/track/track_templates.hpp"

#include "content/world/police_templates.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/track/track_piece_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "src/run/track/lane_measures.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/run/track/track_obstacle.hpp"

namespace content {

namespace {

// A scenery's road: its name (the prefix of its pieces' names) and the shape of its pieces.
struct SceneryStyle {
  const char* name;
  float straightLength;  // world units
  float turnDegrees;     // heading change of a turning piece; 0 for a scenery without turns
  float turnLength;      // world units along the centre line of a turning piece
};

constexpr int kGameScenes = 5;
// Two sceneries per game scene; the road switches between them every ten pieces.
constexpr std::array<std::array<SceneryStyle, 2>, kGameScenes> kSceneStyles{{
    {{{"City", 120.0f, 15.0f, 120.0f}, {"Suburb", 140.0f, 12.0f, 140.0f}}},
    {{{"Desert", 160.0f, 10.0f, 160.0f}, {"Canyon", 120.0f, 18.0f, 120.0f}}},
    {{{"Forest", 130.0f, 15.0f, 130.0f}, {"Lake", 150.0f, 12.0f, 150.0f}}},
    {{{"Snow", 120.0f, 12.0f, 130.0f}, {"Mountain", 110.0f, 20.0f, 120.0f}}},
    {{{"Coast", 140.0f, 14.0f, 140.0f}, {"Harbour", 120.0f, 16.0f, 120.0f}}},
}};
// Level 1: a straight road, so the first ride is about throttle and traffic only.
constexpr SceneryStyle kTutorialStyle{"Tutorial", 120.0f, 0.0f, 120.0f};

// Piece kinds in template order: start first, end last, the middle pieces between them.
enum class PieceKind { Start, Straight, Left, Right, Police, End };
struct PieceEntry {
  PieceKind kind;
  const char* suffix;
  int copies;
};
// The window holds twelve pooled pieces; seventeen middle copies leave at least five idle, more
// than the four copies of either turn, so the alternating-turn rule always finds a piece.
constexpr std::array<PieceEntry, 6> kSceneryPieces{{
    {PieceKind::Start, "Start", 2},
    {PieceKind::Straight, "Straight", 8},
    {PieceKind::Left, "Left", 4},
    {PieceKind::Right, "Right", 4},
    {PieceKind::Police, "Police", 1},
    {PieceKind::End, "End", 2},
}};
// A single scenery draws every pooled piece from its middle pool.
constexpr std::array<PieceEntry, 4> kTutorialPieces{{
    {PieceKind::Start, "Start", 1},
    {PieceKind::Straight, "Straight", 16},
    {PieceKind::Police, "Police", 1},
    {PieceKind::End, "End", 1},
}};

constexpr const char* kPoliceElementName = "Police";
constexpr bool kAlternateTurns = true;
constexpr const char* kObstacleName = "RoadBarrier";
constexpr const char* kObstaclePath = "Track/Obstacles/RoadBarrier";
constexpr int kObstacleCopies = 3;
// Templates wait far below the road, apart from each other, until the streaming copies them.
constexpr float kParkingDepth = -1000.0f;
constexpr float kParkingSpacing = 500.0f;

std::string PieceName(const SceneryStyle& style, const PieceEntry& entry) {
  return std::string(style.name) + entry.suffix;
}

std::string PiecePath(const SceneryStyle& style, const PieceEntry& entry) {
  return "Track/" + std::string(style.name) + "/" + PieceName(style, entry);
}

PieceShape ShapeOf(const SceneryStyle& style, PieceKind kind) {
  switch (kind) {
    case PieceKind::Left:
      return {style.turnLength, -style.turnDegrees};
    case PieceKind::Right:
      return {style.turnLength, style.turnDegrees};
    default:
      return {style.straightLength, 0.0f};
  }
}

template <std::size_t N>
void RegisterScenery(engine::Resources& resources, const SceneryStyle& style, const std::array<PieceEntry, N>& pieces) {
  for (const PieceEntry& entry : pieces) {
    const std::string name = PieceName(style, entry);
    const PieceShape shape = ShapeOf(style, entry.kind);
    const bool police = entry.kind == PieceKind::Police;
    // The copies of one template lay out the same lanes: they are measured once.
    auto measures = std::make_shared<game::LaneMeasures>();
    resources.RegisterTemplate(PiecePath(style, entry), [name, shape, police, measures] {
      engine::GameObject* root = BuildTrackPiece(name, shape, measures.get());
      // The chase piece carries the police car, which wakes when the bike reaches it.
      if (police && root)
        if (auto* piece = root->GetComponent<game::TrackElement>()) AttachPoliceCar(*piece);
      return root;
    });
  }
}

// Puts the templates of one scenery into the scene and returns its configuration.
template <std::size_t N>
game::SceneryConfiguration PlaceScenery(engine::Transform& holder, int& parked, const SceneryStyle& style,
                                        const std::array<PieceEntry, N>& pieces) {
  game::SceneryConfiguration scenery;
  for (const PieceEntry& entry : pieces) {
    engine::GameObject* object = engine::Instantiate(PiecePath(style, entry), &holder);
    game::TrackElement* piece = object ? object->GetComponent<game::TrackElement>() : nullptr;
    if (!piece) {
      engine::Debug::LogError("Track content: template \"" + PiecePath(style, entry) + "\" did not build a piece");
      continue;
    }
    object->SetName(PieceName(style, entry));
    object->GetTransform().SetLocalPosition({kParkingSpacing * static_cast<float>(parked++), kParkingDepth, 0.0f});
    scenery.trackElements.push_back(piece);
    scenery.instancesCount.push_back(entry.copies);
  }
  return scenery;
}

}  // namespace

void RegisterTrackTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.GetResources();
  for (const auto& scene : kSceneStyles)
    for (const SceneryStyle& style : scene) RegisterScenery(resources, style, kSceneryPieces);
  RegisterScenery(resources, kTutorialStyle, kTutorialPieces);
  resources.RegisterTemplate(kObstaclePath, [] { return BuildTrackObstacle(kObstacleName); });
}

game::TrackManager* CreateTrack(int gameScene) {
  if (gameScene < 1 || gameScene > kGameScenes) {
    engine::Debug::LogError("Track content: no road for game scene " + std::to_string(gameScene) +
                            "; building the road of scene 1");
    gameScene = 1;
  }
  engine::GameObject* root = engine::GameObject::Create("Track");
  auto* manager = root->AddComponent<game::TrackManager>();
  manager->policeElementName = kPoliceElementName;
  manager->upAndRightDirectionOnly = kAlternateTurns;

  engine::GameObject* holder = engine::GameObject::Create("TrackTemplates", &root->GetTransform());
  int parked = 0;
  for (const SceneryStyle& style : kSceneStyles[static_cast<std::size_t>(gameScene - 1)])
    manager->sceneries.push_back(PlaceScenery(holder->GetTransform(), parked, style, kSceneryPieces));
  manager->tutorialSceneries.push_back(PlaceScenery(holder->GetTransform(), parked, kTutorialStyle, kTutorialPieces));

  if (engine::GameObject* obstacle = engine::Instantiate(kObstaclePath, &holder->GetTransform())) {
    obstacle->SetName(kObstacleName);
    obstacle->GetTransform().SetLocalPosition({kParkingSpacing * static_cast<float>(parked++), kParkingDepth, 0.0f});
    if (auto* type = obstacle->GetComponent<game::TrackObstacle>()) {
      manager->trackObstacleTypes.push_back(type);
      manager->trackObstacleInstanceCount.push_back(kObstacleCopies);
    }
  }
  return manager;
}

}  // namespace content
