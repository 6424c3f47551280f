/*
 * Checks the road pieces registered as templates and the manager that strings them into an endless
 * road. The fixture registers the templates first, then a test sets the level, creates a track for
 * a scene number and either inspects the sceneries it holds or calls for piece after piece. Lane
 * points carry most of the proof: in world space they show that neighbouring pieces meet, and in a
 * piece's own space they give the edges its barriers must stay behind. The level is shared state
 * and decides which scenery is drawn, so it is set before the track is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/track/track_piece_builder.hpp"
#include "content/track/track_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "run/support/track_fixture.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/run/track/track_obstacle.hpp"

namespace {

using game::SceneryConfiguration;
using game::TrackElement;
using game::TrackManager;

class TrackContentTest : public run_testing::TrackFixture {
 protected:
  // The chase pieces carry the police car, a template of the road population.
  TrackContentTest() {
    content::RegisterTrackTemplates(Host());
    content::RegisterWorldTemplates(Host());
  }

  // Matches a case-sensitive part of the object's name, so the checks for police, turn and
  // tutorial pieces depend on how the templates are named.
  static bool Has(const TrackElement& piece, const char* word) {
    return piece.GetGameObject().Name().find(word) != std::string::npos;
  }

  // Every template is a laid-out piece with both joints' spawn markers and enough copies.
  static void ExpectPlayableScenery(const SceneryConfiguration& scenery, bool turns) {
    // A failed ASSERT leaves only this helper, and the calling test carries on. The two size
    // checks come first because the loop reads both lists with one index.
    ASSERT_GE(scenery.trackElements.size(), 3u);
    ASSERT_EQ(scenery.instancesCount.size(), scenery.trackElements.size());
    int middleCopies = 0;
    bool police = false, left = false, right = false;
    for (std::size_t i = 0; i < scenery.trackElements.size(); ++i) {
      const TrackElement* piece = scenery.trackElements[i].Get();
      ASSERT_NE(piece, nullptr);
      SCOPED_TRACE(piece->GetGameObject().Name());
      EXPECT_EQ(piece->laneCount, content::kLaneCount);
      ASSERT_EQ(piece->trackLane.size(), 5u);
      for (const game::TrackLane& lane : piece->trackLane) {
        EXPECT_EQ(lane.points.size(), 3u);
        // Compared without tolerance: the last limiter must be 1 itself, not a sum that lands near
        // it.
        EXPECT_EQ(lane.percentLimiter.back(), 1.0f);
      }
      ASSERT_TRUE(piece->frontHelper && piece->frontHelper->spawnTransform);
      ASSERT_TRUE(piece->backHelper && piece->backHelper->spawnTransform);
      // The first and last templates don't count as middle pieces. With four templates only
      // indices 1 and 2 add to the copies and the name flags.
      const bool middle = i > 0 && i + 1 < scenery.trackElements.size();
      if (middle) {
        middleCopies += scenery.instancesCount[i];
        police = police || Has(*piece, "Police");
        left = left || Has(*piece, "Left");
        right = right || Has(*piece, "Right");
      }
    }
    EXPECT_GE(middleCopies, 13);  // a full window of twelve and the piece being drawn
    EXPECT_TRUE(police);
    // Equality checks both directions: a scenery with turns needs a left and a right piece, and
    // one without turns must have neither.
    EXPECT_EQ(left, turns);
    EXPECT_EQ(right, turns);
  }

  // Streams `pieces` more pieces and checks that every piece starts where the one before ends.
  static void ExpectSeamlessRoad(TrackManager& manager, int pieces) {
    for (int n = 0; n < pieces; ++n) {
      SCOPED_TRACE(n);
      ASSERT_NE(manager.AddTrack(false), nullptr);
      const game::PieceQueue& window = manager.trackElementQueue;
      ASSERT_LE(window.Size(), 12u);
      // Sizes are unsigned, so with fewer than two pieces the index Size() - 2 below would wrap
      // around.
      ASSERT_GE(window.Size(), 2u);
      const TrackElement* before = window[window.Size() - 2].Get();
      TrackElement* after = window[window.Size() - 1].Get();
      ASSERT_EQ(before->Next(), after);
      for (int lane = 0; lane < content::kLaneCount; ++lane) {
        const auto& exit = before->trackLane[static_cast<std::size_t>(lane)].worldPoints.back();
        const auto& entry = after->trackLane[static_cast<std::size_t>(lane)].worldPoints.front();
        // Every lane is compared because a piece turned about the joint could still meet its
        // neighbour in the middle lane while the outer lanes gape.
        ASSERT_LT(engine::Vector3::Distance(exit, entry), 1e-2f) << "lane " << lane;
      }
    }
  }
};

TEST_F(TrackContentTest, EveryGameSceneStreamsASeamlessRoadWithItsSceneries) {
  game::Values::level.SetValue(2);
  for (int scene = 1; scene <= 5; ++scene) {
    SCOPED_TRACE("Game" + std::to_string(scene));
    TrackManager* manager = content::CreateTrack(scene);
    ASSERT_EQ(manager->sceneries.size(), 2u);
    for (const SceneryConfiguration& scenery : manager->sceneries) ExpectPlayableScenery(scenery, true);
    ASSERT_EQ(manager->tutorialSceneries.size(), 1u);
    ExpectPlayableScenery(manager->tutorialSceneries[0], false);
    ASSERT_EQ(manager->trackObstacleTypes.size(), 1u);
    EXPECT_EQ(manager->trackObstacleTypes[0]->GetGameObject().Layer(), engine::LayerMask::NameToLayer("BarrierCrash"));
    EXPECT_EQ(manager->policeElementName, "Police");
    Step();
    EXPECT_EQ(manager->ElementCount(), 8);
    // The window holds 8 pieces here and may not exceed 12, so nearly all of the 120 additions
    // happen while older pieces have to leave it.
    ExpectSeamlessRoad(*manager, 120);
    EXPECT_EQ(manager->trackElementQueue.Size(), 12u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    engine::Destroy(&manager->GetGameObject());
    Step();
  }
}

TEST_F(TrackContentTest, LevelOneRidesTheStraightTutorialRoad) {
  game::Values::level.SetValue(1);
  TrackManager* manager = content::CreateTrack(1);
  Step();
  // Repeated draws give a piece from another scenery the chance to show up, which a single draw
  // could miss.
  for (int n = 0; n < 30; ++n) {
    const TrackElement* piece = manager->AddTrack(false);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(Has(*piece, "Tutorial"));
    EXPECT_FALSE(Has(*piece, "Left") || Has(*piece, "Right"));
  }
}

TEST_F(TrackContentTest, SideBarriersAreSolidOnTheBarrierLayer) {
  // The sides get different types so that one piece shows both outcomes: 2 on the left turns the
  // barriers on, while 1 on the right leaves them off and shows the bicycle track at index 1.
  game::Conf::leftLaneType = 2;
  game::Conf::rightLaneType = 1;
  engine::GameObject* object = engine::Instantiate("Track/City/CityLeft");
  const TrackElement* piece = object->GetComponent<TrackElement>();
  Step();
  ASSERT_EQ(piece->barriersLeft.size(), static_cast<std::size_t>(content::kBarrierSegments));
  for (const auto& barrier : piece->barriersLeft) {
    EXPECT_TRUE(barrier->ActiveInHierarchy());
    EXPECT_EQ(barrier->Layer(), engine::LayerMask::NameToLayer("Barrier"));
    EXPECT_NE(barrier->GetComponent<engine::BoxCollider>(), nullptr);
  }
  // ActiveSelf is stricter here than ActiveInHierarchy: the barrier itself must be switched off,
  // not merely hidden by an inactive parent.
  for (const auto& barrier : piece->barriersRight) EXPECT_FALSE(barrier->ActiveSelf());
  EXPECT_TRUE(piece->bicycleTrack[1]->ActiveSelf());
}

// Every corner of every side-barrier box of every piece template lies on the far side of the
// edge between the side lane and the outermost lane driven (lanes 0|1 on the left, 3|4 on the
// right). Within a piece that edge is the chord joining the two lanes' middle at each joint.
TEST_F(TrackContentTest, EveryPiecesBarriersStandClearOfTheOutermostLanes) {
  game::Values::level.SetValue(2);
  struct Edge {
    engine::Vector3 from, to;
  };
  const auto edgeBetween = [](const game::TrackLane& outer, const game::TrackLane& inner) {
    return Edge{(outer.points.front() + inner.points.front()) * 0.5f, (outer.points.back() + inner.points.back()) * 0.5f};
  };
  // Signed distance from the edge's line in the ground plane, taken from a cross product; height
  // is ignored. For an edge from (0, 0) to (0, 10) in x and z, a point at x = 3 gives 3 * 10 / 10
  // = 3, and one at x = -3 gives -3. The edge's ends must differ in x or z, or the length is zero.
  const auto lateral = [](const Edge& edge, engine::Vector3 point) {
    const engine::Vector3 along = edge.to - edge.from;
    const float length = engine::Mathf::Sqrt(along.x * along.x + along.z * along.z);
    return ((point.x - edge.from.x) * along.z - (point.z - edge.from.z) * along.x) / length;  // + to the right
  };
  int checked = 0;
  for (int scene = 1; scene <= 5; ++scene) {
    TrackManager* manager = content::CreateTrack(scene);
    // A copy, so that the tutorial scenery can be appended without changing the manager's own
    // list.
    std::vector<SceneryConfiguration> sceneries = manager->sceneries;
    sceneries.push_back(manager->tutorialSceneries[0]);
    for (const SceneryConfiguration& scenery : sceneries)
      for (const engine::Ref<TrackElement>& each : scenery.trackElements) {
        const TrackElement& piece = *each;
        SCOPED_TRACE(piece.GetGameObject().Name());
        const Edge leftEdge = edgeBetween(piece.trackLane[0], piece.trackLane[1]);
        const Edge rightEdge = edgeBetween(piece.trackLane[content::kLaneCount - 1], piece.trackLane[content::kLaneCount - 2]);
        // Iterating over pointers lets the next line tell the side by comparing addresses.
        for (const auto* barriers : {&piece.barriersLeft, &piece.barriersRight}) {
          const bool left = barriers == &piece.barriersLeft;
          ASSERT_EQ(barriers->size(), static_cast<std::size_t>(content::kBarrierSegments));
          for (const engine::Ref<engine::GameObject>& barrier : *barriers) {
            const auto* box = barrier->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            for (int corner = 0; corner < 8; ++corner) {
              const engine::Vector3 half = box->size * 0.5f;
              // The corner number's bits choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
              // Corner 5 is binary 101, which gives +x, -y, +z.
              const engine::Vector3 offset{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                           corner & 4 ? half.z : -half.z};
              const engine::Vector3 world = barrier->GetTransform().TransformPoint(box->center + offset);
              // The edges are built from lane points in the piece's space, so the corner goes from
              // barrier space through world space into that same space before it is measured.
              const engine::Vector3 local = piece.GetTransform().InverseTransformPoint(world);
              if (left) {
                // The small slack lets a box touch the edge without failing on rounding.
                EXPECT_LE(lateral(leftEdge, local), 1e-3f) << barrier->Name() << " corner " << corner;
              } else {
                EXPECT_GE(lateral(rightEdge, local), -1e-3f) << barrier->Name() << " corner " << corner;
              }
              ++checked;
            }
          }
        }
      }
    engine::Destroy(&manager->GetGameObject());
    Step();
  }
  // Guards against a pass in which the loops found nothing to measure.
  EXPECT_GT(checked, 0);
}

TEST_F(TrackContentTest, ARunDownTheRoadLogsNoError) {
  game::Values::level.SetValue(3);
  content::CreateTrack(1);
  auto* bike = engine::GameObject::Create("Bike")->AddComponent<game::PlayerTrackController>();
  bike->playerCar = true;
  bike->spawnNewElement = true;
  // Equal lane and target lane mean that no lane change is pending at the start.
  bike->lane = 2;
  bike->targetLane = 2;
  bike->speed = 200.0f;
  Step(60 * 20);
  // The mover loses its current piece when the road runs out, so a piece still set after the whole
  // run shows that streaming kept up.
  EXPECT_TRUE(bike->currentElement);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
