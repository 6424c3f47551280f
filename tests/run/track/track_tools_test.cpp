/*
 * Exercises the helpers around the track: a test drive over a hand-made chain, a camera that
 * follows smoothed progress, a timed joint chain, tree shadows and the layout builder's paths.
 * Most tests build one component, wire its fields and then step the scene, since the work happens
 * in the frame updates. The track tests share pieces made by MakeChain, while the builder test
 * runs its own engine because it needs a particular data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/render.hpp"
#include "run/support/track_fixture.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/run/track/controller.hpp"
#include "src/run/track/scene_builder.hpp"
#include "src/run/track/track_camera_controller.hpp"
#include "src/run/track/track_creator.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/run/track/tree_shadows.hpp"

namespace {

using engine::Vector3;
using game::PlayerTrackController;
using game::TrackCreator;
using game::TrackElement;

// Pairs a TrackCreator holding a ready chain with a bike that asks for no new pieces, so the road
// ends where the chain ends.
class TrackCreatorTest : public run_testing::TrackFixture {
 protected:
  TrackCreator& MakeCreator(const std::vector<TrackElement*>& chain) {
    auto* creator = engine::GameObject::Create("TrackCreator")->AddComponent<TrackCreator>();
    for (TrackElement* piece : chain) creator->spawnTrackElements.emplace_back(piece);
    return *creator;
  }
  static PlayerTrackController* MakeBike(float speed) {
    auto* mover = engine::GameObject::Create("Bike")->AddComponent<PlayerTrackController>();
    mover->playerCar = true;
    mover->spawnNewElement = false;
    // Equal lane and target lane mean no lane change is under way; 2 is the middle of the five
    // lanes.
    mover->lane = mover->targetLane = 2;
    mover->speed = speed;
    return mover;
  }
};

TEST_F(TrackCreatorTest, ATestDriveStartsOnTheFirstPieceAndDrivesToTheChainsEnd) {
  const std::vector<TrackElement*> chain = MakeChain({{100.0f, 0.0f}, {100.0f, 15.0f}, {100.0f, 0.0f}});
  TrackCreator& creator = MakeCreator(chain);
  EXPECT_EQ(creator.buttonHeight, 30);
  EXPECT_TRUE(creator.testDrive);
  EXPECT_FALSE(creator.destroyAfterEdit);
  // The streaming is forced off, and a disabled streaming counts as none.
  auto* streaming = MakeManager({MakeScenery({"AStart", "AStraight", "AEnd"}, {1, 4, 1})});
  streaming->ForceTestDrive();
  EXPECT_FALSE(streaming->Enabled());

  PlayerTrackController* bike = MakeBike(150.0f);
  Step();
  ASSERT_TRUE(bike->started);
  EXPECT_EQ(bike->currentElement.Get(), chain[0]);
  std::vector<const TrackElement*> visited{chain[0]};
  // The frame limit ends the loop if the bike does not leave the chain.
  for (int frame = 0; frame < 60 * 5 && bike->currentElement; ++frame) {
    Step();
    // Step() may clear the current element in the middle of this pass, so it is checked again
    // before use. Recording changes alone gives one entry per piece driven.
    if (const TrackElement* piece = bike->currentElement.Get(); piece && piece != visited.back())
      visited.push_back(piece);
  }
  EXPECT_EQ(visited, (std::vector<const TrackElement*>{chain[0], chain[1], chain[2]}));
  EXPECT_FALSE(bike->currentElement);
  EXPECT_TRUE(bike->finished);
  EXPECT_EQ(streaming->ElementCount(), 0);  // it never laid a road
}

TEST_F(TrackCreatorTest, WithoutATestDriveTheBikeWaits) {
  const std::vector<TrackElement*> chain = MakeChain({{100.0f, 0.0f}});
  TrackCreator& creator = MakeCreator(chain);
  creator.testDrive = false;
  PlayerTrackController* bike = MakeBike(50.0f);
  Step(3);
  EXPECT_FALSE(bike->started);
  // The flag is read while the scene runs, not just at the start: the bike waits three frames and
  // sets off on the first one after the switch.
  creator.testDrive = true;
  Step();
  EXPECT_TRUE(bike->started);

  auto* kept = MakeManager({});
  // With this flag set, ForceTestDrive leaves the manager enabled, in contrast to the default
  // above. An empty scenery list is enough because no step follows.
  creator.destroyAfterEdit = true;
  kept->ForceTestDrive();
  EXPECT_TRUE(kept->Enabled());
}

using TrackCameraControllerTest = run_testing::TrackFixture;

TEST_F(TrackCameraControllerTest, TheRingAveragesTheFirstFramesWithZeros) {
  auto* camera = engine::GameObject::Create("TestCamera")->AddComponent<game::TrackCameraController>();
  EXPECT_EQ(camera->distanceOffset, Vector3(-40.0f, 0.0f, 70.0f));
  EXPECT_EQ(camera->distance, 200.0f);
  EXPECT_EQ(camera->pitch, 33.333f);
  EXPECT_EQ(camera->yaw, 315.0f);
  EXPECT_EQ(camera->roll, 0.0f);
  EXPECT_EQ(camera->GetSoftProgress(), 0.0f);

  const std::vector<TrackElement*> chain = MakeChain({{100.0f, 0.0f}});
  auto* target = engine::GameObject::Create("Target")->AddComponent<game::PositionOnTrackElement>();
  target->currentElement = chain[0];
  target->lane = target->targetLane = 2;
  target->progress = 0.8f;
  camera->target = target;
  Step();
  EXPECT_NEAR(camera->GetSoftProgress(), 0.1f, 1e-6f);  // one 0.8 among eight samples
  // The camera looks at the target's place for the smoothed progress 0.1, not for its real 0.8.
  // From there it backs off 200 along its view direction and adds the fixed offset.
  const Vector3 expected = target->GetCameraPosition(0.1f) -
                           engine::Quaternion::Euler(33.333f, 315.0f, 0.0f) * Vector3::Forward() * 200.0f +
                           Vector3(-40.0f, 0.0f, 70.0f);
  const Vector3 placed = camera->GetTransform().Position();
  EXPECT_NEAR(placed.x, expected.x, 1e-3f);
  EXPECT_NEAR(placed.y, expected.y, 1e-3f);
  EXPECT_NEAR(placed.z, expected.z, 1e-3f);
  // Six more frames make seven samples of 0.8 and one zero: 5.6 / 8 = 0.7. Three further frames
  // overwrite the last zero and begin replacing old samples.
  Step(6);
  EXPECT_NEAR(camera->GetSoftProgress(), 0.7f, 1e-6f);  // seven samples and one zero
  Step(3);
  EXPECT_NEAR(camera->GetSoftProgress(), 0.8f, 1e-6f);  // the ring wraps
  // Enabling the camera again must forget the old progress, or it would glide in from where it
  // stood before.
  camera->SetEnabled(false);
  camera->SetEnabled(true);
  EXPECT_EQ(camera->GetSoftProgress(), 0.0f);  // a new ring of zeros
}

using TrackToolsTest = run_testing::TrackFixture;

TEST_F(TrackToolsTest, TheJointChainStepsEveryTwoSecondsAndWrapsOnItsSixthStep) {
  const std::vector<TrackElement*> pieces = MakeChain({{100.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 0.0f},
                                                       {100.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 0.0f}});
  auto* chain = engine::GameObject::Create("Chain")->AddComponent<game::Controller>();
  for (TrackElement* piece : pieces) chain->terrainElements.emplace_back(piece->backHelper.Get());
  // A quarter is exact in binary, so eight frames add up to exactly two seconds. A step such as
  // 1/60 could round to the wrong side of the limit.
  constexpr float kFrame = 0.25f;  // exact clock readings
  Step(1, kFrame);
  EXPECT_EQ(pieces[0]->backHelper->Trans().Position(), Vector3::Zero());
  EXPECT_TRUE(chain->IsRoutineRunning("Generate"));
  // Steps 1 to 5 move joints 1 to 5; step 6 moves joint 0 after joint 5.
  for (int step = 1; step <= 6; ++step) {
    // The modulo closes the ring: step 6 reads joint 5 and expects joint 0 to move.
    const game::TerrainHelper& last = *pieces[static_cast<std::size_t>(step - 1) % 6]->backHelper;
    // The target is read before the clock advances, from the last joint as it stands when the next
    // one is attached.
    const Vector3 next = last.GetNextPosition();
    Step(8, kFrame);
    const game::TerrainHelper& moved = *pieces[static_cast<std::size_t>(step) % 6]->backHelper;
    EXPECT_NEAR(Vector3::Distance(moved.Trans().Position(), next), 0.0f, 1e-3f) << step;
  }

  auto* shortChain = engine::GameObject::Create("Short")->AddComponent<game::Controller>();
  // One joint is too few, so the component logs an error and its routine does not start.
  shortChain->terrainElements.emplace_back(pieces[0]->backHelper.Get());
  Step();
  EXPECT_FALSE(shortChain->IsRoutineRunning("Generate"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs 6 joints"));
}

TEST_F(TrackToolsTest, TreeShadowsKeepAWorldYawOf120) {
  engine::GameObject* tree = engine::GameObject::Create("Tree");
  engine::GameObject* crown = engine::GameObject::Create("Crown", &tree->GetTransform());
  crown->AddComponent<engine::MeshRenderer>();
  tree->AddComponent<game::TreeShadows>();
  crown->GetTransform().SetEulerAngles({10.0f, 40.0f, 0.0f});
  // Turning the parent after the crown carries the crown along, to a world yaw of 70. The
  // component must then replace that yaw and leave the pitch of 10 alone.
  tree->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  Step();
  const Vector3 angles = crown->GetTransform().EulerAngles();
  EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
  EXPECT_NEAR(angles.y, 120.0f, 1e-3f);
}

TEST(SceneBuilderTest, PathsUnderTheDataFolderAndTheUnformattedText) {
  // The log is one shared instance that outlives this test's engine, so its echo is switched back
  // on at the end for the tests that follow.
  engine::Log::Instance().SetEcho(false);
  engine::EngineOptions options;
  options.paths.dataPath = "/data/app";
  engine::Engine host(std::move(options));
  auto* builder = engine::GameObject::Create("Builder")->AddComponent<game::SceneBuilder>();
  builder->sceneName = "Level1";
  EXPECT_EQ(builder->DirectoryPath(), "/data/app/Resources/SceneLayout");
  EXPECT_EQ(builder->FilePath(), "/data/app/Resources/SceneLayout/Level1.xml");

  game::SceneBuilderData layout;
  layout.data.push_back({"Tree {0}", {}, {}});
  layout.data.push_back({"Rock", {}, {}});
  // The braces in a name come out unchanged instead of being filled in, and the separator also
  // follows the last entry.
  EXPECT_EQ(layout.ToString(), "[SceneBuilder: ]Tree {0}, Rock, ");
  host.Quit();
  engine::Log::Instance().SetEcho(true);
}

}  // namespace
