#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "run/support/track_fixture.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/run/track/track_manager.hpp"

namespace {

using engine::KeyCode;
using engine::Vector3;
using game::PlayerTrackController;
using game::TrackElement;
using game::TrackManager;

constexpr float kPieceLength = 100.0f;  // the fixture's straight pieces

class PlayerTrackControllerTest : public run_testing::TrackFixture {
 protected:
  PlayerTrackControllerTest() { game::Values::level.SetValue(2); }

  TrackManager* MakeRoad(int middleCopies = 20) {
    return MakeManager({MakeScenery({"AStart", "AStraight", "AEnd"}, {1, middleCopies, 1})});
  }

  static PlayerTrackController* MakeBike(float speed, bool spawnNewElement = true) {
    engine::GameObject* bike = engine::GameObject::Create("Bike");
    auto* mover = bike->AddComponent<PlayerTrackController>();
    mover->playerCar = true;
    mover->spawnNewElement = spawnNewElement;
    mover->lane = 2;
    mover->targetLane = 2;
    mover->speed = speed;
    return mover;
  }

  void Press(KeyCode key) {
    Host().GetInput().SetKey(key, true);
    Step();
    Host().GetInput().SetKey(key, false);
    Step();
  }
};

TEST_F(PlayerTrackControllerTest, PlacesThePlayerOnTheFirstPooledPieceAndAdvancesEachPhysicsStep) {
  TrackManager* manager = MakeRoad();
  PlayerTrackController* bike = MakeBike(50.0f);
  Step();
  ASSERT_TRUE(bike->started);
  EXPECT_EQ(bike->currentElement.Get(), manager->firstTrackElement.Get());
  const std::int64_t stepsBefore = Host().GetClock().FixedStepCount();
  const float zBefore = bike->GetTransform().Position().z;
  Step(60);
  const auto steps = static_cast<float>(Host().GetClock().FixedStepCount() - stepsBefore);
  ASSERT_GT(steps, 0.0f);
  // 50 units per second, 0.02 s per step, along the middle lane of straight pieces.
  EXPECT_NEAR(bike->GetTransform().Position().z - zBefore, steps * 1.0f, 1e-3f);
  EXPECT_NEAR(bike->GetTransform().Position().x, 0.0f, 1e-4f);
}

TEST_F(PlayerTrackControllerTest, EnteringAPieceStreamsOneMoreAndKeepsFourBehindSevenAhead) {
  TrackManager* manager = MakeRoad();
  PlayerTrackController* bike = MakeBike(200.0f);
  Step();
  EXPECT_EQ(manager->ElementCount(), 8);
  // Two pieces a second at 200 units per second.
  Step(60 * 8);
  const game::PieceQueue& window = manager->trackElementQueue;
  ASSERT_EQ(window.Size(), 12u);
  std::size_t at = window.Size();
  for (std::size_t i = 0; i < window.Size(); ++i)
    if (window[i].Get() == bike->currentElement.Get()) at = i;
  EXPECT_EQ(at, 4u);
  EXPECT_EQ(window.Size() - 1 - at, 7u);
}

TEST_F(PlayerTrackControllerTest, AMoverWithoutSpeedIsNeitherAdvancedNorRewritten) {
  MakeRoad();
  PlayerTrackController* bike = MakeBike(0.0f);
  Step();
  ASSERT_TRUE(bike->started);
  bike->GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
  Step(30);
  EXPECT_EQ(bike->GetTransform().Position(), (Vector3{3.0f, 4.0f, 5.0f}));
  EXPECT_EQ(bike->progress, 0.0f);
}

TEST_F(PlayerTrackControllerTest, AtTheEndOfTheRoadThePlayerCoastsToAStopInTenFrames) {
  MakeRoad();
  PlayerTrackController* bike = MakeBike(200.0f, false);  // nine pieces and no more
  Step();
  int frames = 0;
  while (bike->currentElement && frames < 60 * 10) {
    Step();
    ++frames;
  }
  ASSERT_FALSE(bike->currentElement);
  ASSERT_TRUE(bike->finished);
  EXPECT_TRUE(log.Contains("Finish"));
  std::vector<float> speeds{bike->speed};
  for (int i = 0; i < 12; ++i) {
    Step();
    speeds.push_back(bike->speed);
  }
  // The first coasting frame ran with the step that ended the road.
  const std::vector<float> expected{180, 160, 140, 120, 100, 80, 60, 40, 20, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(speeds[i], expected[i], 1e-3f) << i;
  EXPECT_EQ(speeds[9], 0.0f);
  const Vector3 stopped = bike->GetTransform().Position();
  Step(5);
  EXPECT_EQ(bike->GetTransform().Position(), stopped);
}

// A player object with no piece under it has nowhere to drive: it coasts to a stop at once, and
// only once, whether the streaming is missing or has no piece to give.
TEST_F(PlayerTrackControllerTest, APlayerNeverPlacedStopsAtOnceWithOrWithoutStreaming) {
  for (const bool streaming : {false, true}) {
    SCOPED_TRACE(streaming);
    log.Clear();
    if (streaming) MakeManager({MakeScenery({"AStart", "AEnd"}, {1, 1})});  // no middle pieces at all
    PlayerTrackController* bike = MakeBike(50.0f);
    Step(12);
    EXPECT_FALSE(bike->started);
    EXPECT_FALSE(bike->currentElement);
    EXPECT_TRUE(bike->finished);
    EXPECT_EQ(bike->speed, 0.0f);
    std::size_t finishes = 0;
    std::size_t missing = 0;
    for (const engine::LogLine& line : log.Lines()) {
      if (line.text == "Finish") ++finishes;
      if (line.text == "AAAAAAA!!!!!!!") ++missing;
    }
    EXPECT_EQ(finishes, 1u);
    EXPECT_EQ(missing, streaming ? 0u : 12u);
    engine::Destroy(&bike->GetGameObject());
    Step();
  }
}

TEST_F(PlayerTrackControllerTest, DeveloperKeysChangeSpeedWithinBoundsAndLanesOnlyWhileMoving) {
  MakeRoad();
  PlayerTrackController* bike = MakeBike(990.0f);
  Step();
  Press(KeyCode::UpArrow);
  EXPECT_EQ(bike->speed, 1000.0f);
  bike->speed = 10.0f;
  Press(KeyCode::DownArrow);
  EXPECT_EQ(bike->speed, 0.0f);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(bike->targetLane, 2);  // standing still: no lane change
  Press(KeyCode::UpArrow);
  EXPECT_EQ(bike->speed, 25.0f);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(bike->targetLane, 3);
  // A press on the left half of the screen turns left.
  Host().GetInput().SetMousePosition({100.0f, 500.0f, 0.0f});
  Host().GetInput().SetMouseButton(0, true);
  Step();
  Host().GetInput().SetMouseButton(0, false);
  Step();
  EXPECT_EQ(bike->targetLane, 2);
}

TEST_F(PlayerTrackControllerTest, ATriggerOnTheRoadStopsTheMover) {
  MakeRoad();
  PlayerTrackController* bike = MakeBike(100.0f);
  auto* body = bike->GetGameObject().AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  bike->GetGameObject().AddComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 2.0f};
  engine::GameObject* gate = engine::GameObject::Create("Gate");
  gate->GetTransform().SetPosition({0.0f, 0.5f, 2.5f * kPieceLength});
  auto* volume = gate->AddComponent<engine::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {4.0f, 2.0f, 2.0f};
  Step(60 * 3);
  EXPECT_EQ(bike->speed, 0.0f);
  EXPECT_TRUE(log.Contains("Gate"));
  EXPECT_NEAR(bike->GetTransform().Position().z, 2.5f * kPieceLength, 4.0f);
}

// A traffic car's step looks its piece up once and writes its pose in one go: twin cars under a
// turned, scaled parent, one stepped by UpdatePosition and one by IncreaseDistance, GetPose and the
// two world writes, must agree bit for bit at every step: with and against the lane, through a
// lane change, onto a piece destroyed ahead (the road ends there) and off the end of the chain.
TEST_F(PlayerTrackControllerTest, TrafficStepEqualsAdvanceThenPoseThenTheTwoWorldWrites) {
  struct Case {
    const char* name;
    bool oppositeTraffic;
    float startProgress;
    int changeAtStep;  // a lane change starts before this step (-1: none)
    bool destroyAhead;  // the third piece is destroyed once the cars are under way
  };
  const Case cases[] = {
      {"with the lane", false, 0.0f, -1, false},
      {"against the lane", true, 1.0f, -1, false},
      {"through a lane change", false, 0.3f, 20, false},
      {"onto a destroyed piece", false, 0.0f, -1, true},
  };
  const auto bits = [](auto value) { return std::bit_cast<std::array<std::uint32_t, sizeof(value) / 4>>(value); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TrackElement*> chain = MakeChain({{120, 0}, {120, -15}, {100, 15}, {120, 0}});
    engine::Transform& parent = engine::GameObject::Create("Cars")->GetTransform();
    parent.SetPosition({4.0f, -2.0f, 30.0f});
    parent.SetRotation(engine::Quaternion::Euler(0.0f, 25.0f, 3.0f));
    parent.SetLocalScale({1.5f, 1.0f, 0.5f});
    std::array<PlayerTrackController*, 2> twins{};
    for (PlayerTrackController*& twin : twins) {
      twin = engine::GameObject::Create("Car", &parent)->AddComponent<PlayerTrackController>();
      twin->currentElement = chain[c.oppositeTraffic ? chain.size() - 1 : 0];
      twin->oppositeTraffic = c.oppositeTraffic;
      twin->lane = twin->targetLane = 2;
      twin->progress = c.startProgress;
      twin->UpdateProgress();
      twin->speed = 70.0f;
    }
    PlayerTrackController& stepped = *twins[0];
    PlayerTrackController& split = *twins[1];
    engine::Transform& splitTransform = split.GetTransform();
    int step = 0;
    for (; step < 1000 && (stepped.currentElement || split.currentElement); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      if (step == c.changeAtStep) {
        for (PlayerTrackController* twin : twins) ASSERT_TRUE(twin->ChangeToLeftLane());
      }
      if (c.destroyAhead && step == 5) engine::Engine::Current().DestroyImmediate(&chain[2]->GetGameObject());
      stepped.UpdatePosition();
      split.IncreaseDistance(engine::Time::FixedDeltaTime() * split.speed, PlayerTrackController::kAdvanceLevel);
      if (split.currentElement) {
        Vector3 position;
        engine::Quaternion rotation;
        split.GetPose(position, rotation);
        splitTransform.SetPosition(position);
        splitTransform.SetRotation(rotation);
      }
      ASSERT_EQ(stepped.currentElement.Get(), split.currentElement.Get());
      ASSERT_EQ(bits(stepped.progress), bits(split.progress));
      ASSERT_EQ(stepped.segment, split.segment);
      ASSERT_EQ(stepped.lane, split.lane);
      ASSERT_EQ(bits(stepped.lastPosition), bits(split.lastPosition));
      ASSERT_EQ(bits(stepped.GetTransform().LocalPosition()), bits(splitTransform.LocalPosition()));
      ASSERT_EQ(bits(stepped.GetTransform().LocalRotation()), bits(splitTransform.LocalRotation()));
      ASSERT_EQ(bits(stepped.GetTransform().Position()), bits(splitTransform.Position()));
    }
    EXPECT_LT(step, 1000) << "both cars ran off the road";
    EXPECT_GT(step, 100);
  }
}

}  // namespace
