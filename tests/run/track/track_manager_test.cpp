/*
 * Runs a TrackManager inside a stepped test scene and checks the road it builds: a start template
 * followed by a queue of pooled copies, which grows to twelve and then gives up its oldest piece.
 * The first Step() lays eight pooled pieces and AddTrack(false) adds one per call, so tests set
 * level, sceneries and options before that step. Listen() appends removal and addition events to
 * one shared vector in the order they are raised, and tests read the road's history from it.
 * MakeScenery pairs template names with the number of copies to pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/track/track_piece_builder.hpp"
#include "engine/engine.hpp"
#include "run/support/track_fixture.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/run/track/track_obstacle.hpp"

namespace {

using game::TrackElement;
using game::TrackManager;

// The pointer does not own the piece. Tests read names after the run, which works because a
// recycled piece is switched off and returned to its pool rather than destroyed.
struct Notice {
  char kind;  // 'R' removal, 'A' addition
  const TrackElement* piece;
};

class TrackManagerTest : public run_testing::TrackFixture {
 protected:
  // Level 1 selects the tutorial sceneries, so level 2 is needed for the ordinary ones. The level
  // is static, hence it is set again for each test.
  TrackManagerTest() { game::Values::level.SetValue(2); }

  // Records every notification of `manager` from now on.
  void Listen(TrackManager& manager) {
    manager.eventTrackRemove.Add([this](TrackElement& piece) { notices.push_back({'R', &piece}); });
    manager.eventTrackAdd.Add([this](TrackElement& piece) { notices.push_back({'A', &piece}); });
  }

  // Every piece of the window links to the next one, and they are all on.
  static void ExpectConsistentWindow(const TrackManager& manager) {
    const game::PieceQueue& window = manager.trackElementQueue;
    // Twelve pieces is the window's limit. An ASSERT in this helper returns from the helper alone,
    // so a caller's loop carries on after a failure here.
    ASSERT_LE(window.Size(), 12u);
    for (std::size_t i = 0; i < window.Size(); ++i) {
      const TrackElement* piece = window[i].Get();
      ASSERT_NE(piece, nullptr);
      EXPECT_TRUE(piece->GetGameObject().ActiveInHierarchy());
      EXPECT_NE(piece->Next(), piece);
      // The last piece has no successor in the queue, so a window of eight is checked as seven
      // pairs, forward and backward.
      if (i + 1 < window.Size()) {
        EXPECT_EQ(piece->Next(), window[i + 1].Get());
        EXPECT_EQ(window[i + 1]->Previous(), piece);
      }
    }
  }

  static std::string NameOf(const TrackElement* piece) { return piece ? piece->GetGameObject().Name() : "none"; }

  std::vector<Notice> notices;
};

TEST_F(TrackManagerTest, StartLaysTheFirstPieceAndEightPooledOnes) {
  // Fourteen copies of the middle template cover the eight laid at the start with six to spare.
  // The start template itself is placed in the scene and does not count as a queue entry.
  game::SceneryConfiguration scenery = MakeScenery({"AStart", "AStraight", "AEnd"}, {1, 14, 1});
  TrackElement* startTemplate = scenery.trackElements[0].Get();
  TrackManager* manager = MakeManager({scenery});
  Listen(*manager);
  Step();

  EXPECT_EQ(manager->ElementCount(), 8);
  EXPECT_EQ(manager->trackElementQueue.Size(), 8u);
  EXPECT_TRUE(startTemplate->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(startTemplate->GetTransform().LocalPosition(), engine::Vector3::Zero());
  TrackElement* first = manager->firstTrackElement.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, manager->trackElementQueue[0].Get());
  EXPECT_EQ(first->Previous(), startTemplate);
  EXPECT_EQ(startTemplate->Next(), first);
  // rfind with position 0 tests for a prefix. Copies carry the template's name, an underscore and
  // a number, so the exact copy is left open.
  EXPECT_EQ(NameOf(first).rfind("AStraight_", 0), 0u);
  // Other templates are switched off once copied.
  EXPECT_FALSE(manager->sceneries[0].trackElements[1]->GetGameObject().ActiveSelf());

  // Removal before addition for every pooled piece; the first piece raises neither.
  ASSERT_EQ(notices.size(), 16u);
  // Piece i owns notices 2i and 2i + 1; piece 3, for example, owns notices 6 and 7.
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notices[2 * i].kind, 'R');
    EXPECT_EQ(notices[2 * i + 1].kind, 'A');
    EXPECT_EQ(notices[2 * i].piece, notices[2 * i + 1].piece);
    EXPECT_EQ(notices[2 * i].piece, manager->trackElementQueue[i].Get());
    EXPECT_NE(notices[2 * i].piece, startTemplate);
  }
  // The attachment joins the lanes: a piece starts where the one before it ends.
  const game::TrackLane& before = startTemplate->trackLane[2];
  const game::TrackLane& after = first->trackLane[2];
  EXPECT_NEAR(engine::Vector3::Distance(before.worldPoints.back(), after.worldPoints.front()), 0.0f, 1e-3f);
}

TEST_F(TrackManagerTest, RecyclesTheOldestPieceFromTheThirteenthOn) {
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AStraight", "AEnd"}, {1, 20, 1})});
  Step();
  // Eight pieces are already down, so these four calls bring the window to exactly twelve without
  // recycling.
  for (int placed = 9; placed <= 12; ++placed) manager->AddTrack(false);
  EXPECT_EQ(manager->ElementCount(), 12);
  TrackElement* oldest = manager->trackElementQueue[0].Get();
  TrackElement* second = manager->trackElementQueue[1].Get();
  EXPECT_TRUE(oldest->GetGameObject().ActiveSelf());

  // Subscribing this late keeps the twelve earlier pieces out of the list, so the next call must
  // account for exactly two notices.
  Listen(*manager);
  TrackElement* thirteenth = manager->AddTrack(false);
  ASSERT_NE(thirteenth, nullptr);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].kind, 'R');
  // The removal notice names the piece about to be placed, not the one that drops out of the
  // window.
  EXPECT_EQ(notices[0].piece, thirteenth);
  EXPECT_EQ(notices[1].kind, 'A');
  EXPECT_EQ(notices[1].piece, thirteenth);
  EXPECT_EQ(manager->ElementCount(), 12);
  EXPECT_EQ(manager->trackElementQueue.Size(), 12u);
  EXPECT_EQ(manager->trackElementQueue[0].Get(), second);
  EXPECT_FALSE(oldest->GetGameObject().ActiveSelf());
  EXPECT_EQ(oldest->Next(), nullptr);
  EXPECT_EQ(oldest->Previous(), nullptr);
  // The new front piece must lose its back link, or a walk backwards would reach a piece that is
  // switched off and waiting in the pool.
  EXPECT_EQ(second->Previous(), nullptr);
  EXPECT_EQ(manager->sceneries[0].trackElements[0]->Next(), nullptr);  // the first piece lost its link
  const auto& pool = manager->sceneries[0].availableElements;
  EXPECT_NE(std::find(pool.begin(), pool.end(), engine::Ref<TrackElement>(oldest)), pool.end());

  // Together with the thirteen pieces before, this makes 313 placements from 20 middle copies, so
  // stale links from an earlier use would show up here.
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(manager->AddTrack(false), nullptr);
    ExpectConsistentWindow(*manager);
    ASSERT_EQ(manager->trackElementQueue.Size(), 12u);
  }
  for (const auto& idle : manager->sceneries[0].availableElements) {
    EXPECT_FALSE(idle->GetGameObject().ActiveSelf());
    EXPECT_EQ(idle->Next(), nullptr);
    EXPECT_EQ(idle->Previous(), nullptr);
  }
  EXPECT_LE(manager->usedTrackElements.size(), 12u);
}

TEST_F(TrackManagerTest, SwitchesSceneryEveryTenPieces) {
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AStraight", "ALeft", "AEnd"}, {2, 10, 4, 2}),
                                       MakeScenery({"BStart", "BStraight", "BRight", "BEnd"}, {2, 10, 4, 2})});
  // The first piece raises no notice, so its name is put in by hand to keep list index and road
  // position equal.
  std::vector<std::string> names{"AStart"};  // the first piece: scenery 0's start template
  Listen(*manager);
  Step();
  // These 21 calls, the eight pieces from the start and the first piece make 30 names.
  for (int placed = 9; placed < 30; ++placed) ASSERT_NE(manager->AddTrack(false), nullptr);
  for (const Notice& notice : notices)
    if (notice.kind == 'A') names.push_back(NameOf(notice.piece));
  names.resize(30);
  // The first piece and eight middle pieces of A; then per stretch of ten: the end piece of the
  // scenery left, the start piece of the other one and eight of its middle pieces.
  auto expected = [](std::size_t i) -> std::string {
    // Worked through: 9 gives stretch 0, place 0, so "AEnd"; 10 gives "BStart"; 11 to 18 are
    // middle pieces of B; 19 gives stretch 1, so "BEnd", and 20 "AStart".
    if (i == 0) return "AStart";
    if (i < 9) return "Amiddle";
    const std::size_t stretch = (i - 9) / 10;
    const std::size_t at = (i - 9) % 10;
    const char left = stretch % 2 == 0 ? 'A' : 'B';
    const char next = left == 'A' ? 'B' : 'A';
    if (at == 0) return std::string(1, left) + "End";
    if (at == 1) return std::string(1, next) + "Start";
    return std::string(1, next) + "middle";
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i) + ": " + names[i]);
    const std::string want = expected(i);
    // A middle piece may come from the straight or the turn template, so the test checks the
    // scenery letter and rules out start and end pieces.
    if (want.ends_with("middle")) {
      EXPECT_EQ(names[i][0], want[0]);
      EXPECT_EQ(names[i].find("Start"), std::string::npos);
      EXPECT_EQ(names[i].find("End"), std::string::npos);
    } else {
      EXPECT_EQ(names[i].substr(0, want.size()), want);
    }
  }
}

TEST_F(TrackManagerTest, WithOneSceneryOnlyMiddlePiecesAreDrawn) {
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AStraight", "AEnd"}, {2, 16, 2})});
  Listen(*manager);
  Step();
  // Forty more pieces cross several ten-piece borders. With no second scenery to switch to, the
  // copies of the start and end templates stay unused.
  for (int i = 0; i < 40; ++i) manager->AddTrack(false);
  EXPECT_EQ(manager->ActualScenery(), 0);
  for (const Notice& notice : notices) EXPECT_EQ(NameOf(notice.piece).rfind("AStraight_", 0), 0u) << NameOf(notice.piece);
}

TEST_F(TrackManagerTest, LevelOneUsesTheTutorialSceneriesForTheWholeRun) {
  // The level must be 1 before Step(), where the pools are chosen. Raising it later must not bring
  // in pieces of the ordinary scenery.
  game::Values::level.SetValue(1);
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AStraight", "AEnd"}, {2, 16, 2})});
  manager->tutorialSceneries.push_back(MakeScenery({"TStart", "TStraight", "TEnd"}, {1, 16, 1}));
  Listen(*manager);
  Step();
  EXPECT_EQ(NameOf(manager->firstTrackElement.Get()).rfind("TStraight_", 0), 0u);
  // The level is completed mid-run: the road keeps the pools it was built from.
  game::Values::level.SetValue(2);
  for (int i = 0; i < 40; ++i) ASSERT_NE(manager->AddTrack(false), nullptr);
  for (const Notice& notice : notices) EXPECT_EQ(NameOf(notice.piece).rfind("TStraight_", 0), 0u);
  EXPECT_EQ(manager->NumberOfLanes(), 5);
}

TEST_F(TrackManagerTest, MarksOnePolicePiecePerRun) {
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AStraight", "APolice", "AEnd"}, {1, 15, 2, 1})});
  // The name is matched as a part of "APolice" and must be set before Step(), since the very first
  // pooled piece is already the marked one.
  manager->policeElementName = "Police";
  Step();
  // With one scenery the scan runs from the first middle draw: the first pooled piece.
  EXPECT_TRUE(manager->firstTrackElement->police);
  EXPECT_EQ(NameOf(manager->firstTrackElement.Get()), "APolice_1");
  for (int i = 0; i < 100; ++i) manager->AddTrack(false);
  int marked = 0;
  // Idle copies are counted along with those on the road, so a mark left on a recycled piece is
  // not missed. The template has two copies, yet one mark is allowed.
  for (const engine::Transform* copy : manager->GetTransform().Find("TerrainInstances")->Children())
    if (copy->GetGameObject().GetComponent<TrackElement>()->police) ++marked;
  EXPECT_EQ(marked, 1);
}

TEST_F(TrackManagerTest, TurnsAlternateWhenAskedTo) {
  TrackManager* manager =
      MakeManager({MakeScenery({"AStart", "AStraight", "ALeft", "ARight", "AEnd"}, {1, 8, 4, 4, 1})});
  manager->upAndRightDirectionOnly = true;
  Listen(*manager);
  Step();
  for (int i = 0; i < 300; ++i) ASSERT_NE(manager->AddTrack(false), nullptr);
  char lastTurn = 'R';  // no "Right" piece before the first "Left" one
  int turns = 0;
  for (const Notice& notice : notices) {
    // A piece raises both a removal and an addition, so counting both would see the same turn
    // twice and break the alternation check.
    if (notice.kind != 'A') continue;
    const std::string name = NameOf(notice.piece);
    const char turn = name.find("Left") != std::string::npos ? 'L' : name.find("Right") != std::string::npos ? 'R' : 0;
    if (turn == 0) continue;
    EXPECT_NE(turn, lastTurn) << name;
    lastTurn = turn;
    ++turns;
  }
  // Without enough turns in the sample, the alternation check above would pass without testing
  // much.
  EXPECT_GT(turns, 20);
}

TEST_F(TrackManagerTest, TheWindowFallbackNeverLinksAPieceToItself) {
  TrackManager* single = MakeManager({MakeScenery({"AStart", "AMiddle", "AEnd"}, {1, 1, 1})});
  Step();
  TrackElement* only = single->firstTrackElement.Get();
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(single->trackElementQueue.Size(), 1u);  // nothing else to place
  EXPECT_EQ(only->Next(), nullptr);
  // The one copy is both the oldest piece and the last one. Reusing it would make it its own
  // neighbour, so AddTrack returns null instead.
  EXPECT_EQ(single->AddTrack(false), nullptr);
}

TEST_F(TrackManagerTest, TheWindowFallbackReusesTheOldestPieceWhenAPoolRunsDry) {
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AMiddle", "AEnd"}, {1, 3, 1})});
  Listen(*manager);
  Step();
  // Three copies: the road goes on by moving the oldest piece to the front.
  ASSERT_EQ(manager->trackElementQueue.Size(), 3u);
  for (int i = 0; i < 20; ++i) {
    // The oldest piece is read before the call, because AddTrack moves it to the other end of the
    // queue.
    const TrackElement* oldest = manager->trackElementQueue[0].Get();
    notices.clear();
    ASSERT_EQ(manager->AddTrack(false), oldest);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, 'R');
    EXPECT_EQ(notices[1].kind, 'A');
    EXPECT_EQ(manager->trackElementQueue.Size(), 3u);
    ExpectConsistentWindow(*manager);
  }
}

TEST_F(TrackManagerTest, DropsTrackObstaclesFromTheEleventhPooledPieceOn) {
  TrackManager* manager = MakeManager({MakeScenery({"AStart", "AStraight", "AEnd"}, {1, 20, 1})});
  Host().GetResources().RegisterTemplate("Test/Obstacle", [] { return content::BuildTrackObstacle("Obstacle"); });
  engine::GameObject* obstacle = engine::Instantiate("Test/Obstacle");
  manager->trackObstacleTypes.push_back(obstacle->GetComponent<game::TrackObstacle>());
  // Types and counts are parallel lists: entry i of one belongs to entry i of the other. Three
  // copies are pooled and the original is switched off.
  manager->trackObstacleInstanceCount.push_back(3);
  Step();
  EXPECT_EQ(manager->availableTrackObstacles.size(), 3u);
  EXPECT_FALSE(obstacle->ActiveSelf());
  manager->AddTrack(false);
  manager->AddTrack(false);  // the tenth pooled piece
  EXPECT_TRUE(manager->usedTrackObstacles.empty());
  int placedSeen = 0;
  for (int i = 0; i < 200; ++i) {
    manager->AddTrack(false);
    // An obstacle is either in use or idle, so the two lists must add up to three after each
    // placement.
    ASSERT_EQ(manager->usedTrackObstacles.size() + manager->availableTrackObstacles.size(), 3u);
    for (const auto& used : manager->usedTrackObstacles) {
      const TrackElement* on = used->currentElement.Get();
      ASSERT_NE(on, nullptr);
      EXPECT_TRUE(on->GetGameObject().ActiveInHierarchy());  // freed when its piece is recycled
      EXPECT_TRUE(used->GetGameObject().ActiveSelf());
      EXPECT_GE(used->lane, 0);
      EXPECT_LT(used->lane, 5);
    }
    // The sum proves that obstacles were really placed; with an empty list the inner loop checks
    // nothing.
    placedSeen += static_cast<int>(manager->usedTrackObstacles.size());
  }
  EXPECT_GT(placedSeen, 0);
  for (const auto& idle : manager->availableTrackObstacles) EXPECT_FALSE(idle->GetGameObject().ActiveSelf());
}

}  // namespace
