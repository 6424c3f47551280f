/*
 * Checks the tweens AnimMaster runs on positions, scales, rotations, alpha and camera size.
 * Starting one returns an id, and its end is reported through one of three events: finished,
 * interrupted or object gone. The fixture records these events in order, and the tests advance the
 * clock in quarter-second frames, comparing values and records. Ids, events and running tweens are
 * static state, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/tweens/anim_master.hpp"

namespace {

using engine::Vector3;
using game::AnimMaster;

// Frames of a quarter second, so that clock readings and fractions are exact.
constexpr float kFrame = 0.25f;

class AnimMasterTest : public foundation_testing::FoundationFixture {
 protected:
  AnimMasterTest() {
    AnimMaster::ResetForTests();
    object = engine::GameObject::Create("tweened");
    AnimMaster::stopAnimationEvent.Add([this](int id) { ended.push_back({'S', id}); });
    AnimMaster::interruptAnimationEvent.Add([this](int id) { ended.push_back({'I', id}); });
    AnimMaster::animatedObjectIsNullEvent.Add([this](int id) { ended.push_back({'N', id}); });
  }
  // The handlers added above capture this fixture, so the static events have to be reset before it
  // goes away.
  ~AnimMasterTest() override { AnimMaster::ResetForTests(); }

  void Frame(int frames = 1) { Step(frames, kFrame); }
  float X() const { return object->GetTransform().Position().x; }

  // The defaulted comparison lets whole lists of ends be checked at once, order included.
  struct End {
    char kind;  // 'S'top, 'I'nterrupt, 'N'ull object
    int id;
    bool operator==(const End&) const = default;
  };
  engine::GameObject* object = nullptr;
  std::vector<End> ended;
};

TEST_F(AnimMasterTest, RunsOnRealTimeAtTheEndOfTheFrameAndReportsItsEnd) {
  engine::Time::SetTimeScale(0.0f);  // paused: real time still runs
  const int first = AnimMaster::MoveTo(object, {4, 0, 0}, 1.0f);
  const int second = AnimMaster::ScaleTo(object, {2, 2, 2}, 0.0f);  // ends at its first step
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // A tween of zero length ends inside the call that starts it. Its event is therefore recorded
  // before any frame has run, ahead of the tween started earlier.
  EXPECT_EQ(ended, (std::vector<End>{{'S', 2}}));
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(2, 2, 2));
  ASSERT_NE(engine::GameObject::Find("animMaster"), nullptr);

  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    Frame();
    xs.push_back(X());
  }
  // 4 units in 1 s at 0.25 s a frame gives one unit per frame. These fractions are exact in
  // floating point, so plain equality holds.
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(ended.back(), (End{'S', 1}));
  EXPECT_FALSE(AnimMaster::RoutineStillAlive(1));
}

TEST_F(AnimMasterTest, AStopEndsWithTheInterruptAndNoFinalValue) {
  const int id = AnimMaster::MoveTo(object, {4, 0, 0}, 1.0f);
  AnimMaster::StopRoutine(99);  // not live: nothing
  Frame();
  // A stop only marks the tween. RoutineStillAlive turns false immediately, but the interrupt
  // event waits for a later frame.
  AnimMaster::StopRoutine(id);
  EXPECT_FALSE(AnimMaster::RoutineStillAlive(id));
  EXPECT_TRUE(ended.empty());
  Frame(6);
  EXPECT_EQ(ended, (std::vector<End>{{'I', id}}));
  // One frame ran before the stop: 4 x 0.25 = 1. Any further step or a final write of the target
  // would change this.
  EXPECT_EQ(X(), 1.0f);
  EXPECT_TRUE(AnimMaster::Instance().usedID.empty());
  // Neither the unknown id 99 nor the finished one may stay behind in the bookkeeping lists.
  EXPECT_TRUE(AnimMaster::Instance().stopID.empty());
}

TEST_F(AnimMasterTest, ADestroyedObjectEndsItsTweenAtTheNextFrame) {
  const int id = AnimMaster::Rotate(object, engine::Quaternion::Euler(0, 90, 0), 1.0f);
  Frame();
  engine::Destroy(object);
  Frame();  // the object is still there at this frame's end
  EXPECT_TRUE(ended.empty());
  Frame();
  EXPECT_EQ(ended, (std::vector<End>{{'N', id}}));

  // An alpha tween's object without a renderer counts as gone.
  auto* bare = engine::GameObject::Create("bare");
  const int alpha = AnimMaster::ChangeAlphaTo(bare, 0.0f, 1.0f);
  Frame();
  EXPECT_EQ(ended.back(), (End{'N', alpha}));
}

TEST_F(AnimMasterTest, ATweenOfNoTimeOnAMissingObjectReportsItInsteadOfWriting) {
  auto* bare = engine::GameObject::Create("bare");  // no renderer
  const int alpha = AnimMaster::ChangeAlphaTo(bare, 0.5f, 0.0f);
  const int scale = AnimMaster::ScaleTo(nullptr, {2, 2, 2}, 0.0f);
  const int move = AnimMaster::MoveTo(nullptr, {1, 0, 0}, -1.0f);
  const int turn = AnimMaster::RotateTowardsToPoint(nullptr, {0, 1, 0}, {0, 0, 0}, 90.0f, 0.0f);
  // No frame has run, so all four ends were reported inside the starting calls. Zero and negative
  // durations behave alike, and each call still gives out an id.
  EXPECT_EQ(ended, (std::vector<End>{{'N', alpha}, {'N', scale}, {'N', move}, {'N', turn}}));
  EXPECT_TRUE(AnimMaster::Instance().usedID.empty());
}

TEST_F(AnimMasterTest, CamerasCurvesAndTurns) {
  auto* perspective = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  // A perspective camera is refused with -1 and uses up no id, which is why the next tween gets 1.
  EXPECT_EQ(AnimMaster::ChangeCameraOrtographicSize(perspective, 2.0f, 1.0f), -1);
  perspective->orthographic = true;
  const int zoom = AnimMaster::ChangeCameraOrtographicSize(perspective, 1.0f, 3.0f, 1.0f);
  EXPECT_EQ(zoom, 1);
  // The overload with a start size applies it at once. Half a second later the size is midway
  // between 1 and 3, which is 2.
  EXPECT_EQ(perspective->orthographicSize, 1.0f);

  // The arc peaks `deviation` off the straight line, along the normalised direction, at half time.
  const int curve = AnimMaster::CurveMove(object, {0, 0, 0}, {4, 0, 0}, 1.0f, 2.0f, {0, 0, 5});
  Frame(2);
  EXPECT_NEAR(object->GetTransform().Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(object->GetTransform().Position().z, 2.0f, 1e-5f);
  EXPECT_EQ(perspective->orthographicSize, 2.0f);

  // A turn on game time at half speed still ends exactly at its angle.
  auto* arm = engine::GameObject::Create("arm");
  arm->GetTransform().SetPosition({1, 0, 0});
  engine::Time::SetTimeScale(0.5f);
  AnimMaster::RotateTowardsToPoint(arm, Vector3::Up(), Vector3::Zero(), 90.0f, 1.0f);
  // One frame at half speed is 0.125 s of game time, and 90 x 0.125 = 11.25 degrees. Turning (1,
  // 0, 0) about the up axis moves it toward negative z.
  Frame();
  EXPECT_NEAR(arm->GetTransform().Position().z, -std::sin(11.25f * engine::Mathf::Deg2Rad), 1e-5f);
  // Five frames are 1.25 s of real time but 0.625 s of game time. Steps of 11.25 degrees alone
  // would add up to 56.25, so reaching 90 depends on the correction made at the end.
  Frame(4);
  EXPECT_NEAR(arm->GetTransform().Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(arm->GetTransform().Position().z, -1.0f, 1e-5f);
  EXPECT_NEAR(object->GetTransform().Position().z, 0.0f, 1e-5f);
  EXPECT_EQ(ended.size(), 3u);
  EXPECT_EQ(ended[0], (End{'S', zoom}));
  EXPECT_EQ(ended[1], (End{'S', curve}));
}

TEST_F(AnimMasterTest, ThePausingMoveMovesThenRests) {
  // The pause is part of the duration: of 1 s, the last 0.25 s is rest, so the whole distance is
  // covered in 0.75 s.
  const int id = AnimMaster::MoveTo(object, {3, 0, 0}, 1.0f, 0.25f, false);
  Frame(3);  // 0.75 s of movement
  EXPECT_EQ(X(), 3.0f);
  EXPECT_TRUE(ended.empty());
  Frame();  // 0.25 s of rest, then the exact target
  EXPECT_EQ(ended, (std::vector<End>{{'S', id}}));

  // A stop or a destruction during the rest ends the tween without the final write.
  object->GetTransform().SetPosition(Vector3::Zero());
  const int stopped = AnimMaster::MoveTo(object, {3, 0, 0}, 1.0f, 0.5f, false);
  // With a pause of 0.5 s, two frames complete the movement and the tween is now resting.
  Frame(2);
  AnimMaster::StopRoutine(stopped);
  // Moved away by hand, so that a final write of the target would show up as 3 instead of -7.
  object->GetTransform().SetPosition({-7, 0, 0});
  Frame(4);
  EXPECT_EQ(ended.back(), (End{'I', stopped}));
  EXPECT_EQ(X(), -7.0f);

  const int destroyed = AnimMaster::MoveTo(object, {3, 0, 0}, 1.0f, 0.5f, false);
  Frame(2);
  engine::Destroy(object);
  Frame(4);
  EXPECT_EQ(ended.back(), (End{'N', destroyed}));
  EXPECT_EQ(ended.size(), 3u);
}

TEST_F(AnimMasterTest, ASceneLoadMakesANewHostWithIDsFromOne) {
  Host().RegisterScene("First", [] {});
  Host().RegisterScene("Next", [] {});
  Host().Start("First");
  // A tween of 5 s is certain to be still running when the next scene replaces its host.
  AnimMaster::MoveTo(engine::GameObject::Create("inScene"), {1, 0, 0}, 5.0f);
  EXPECT_EQ(AnimMaster::Instance().newIDCounter, 1);
  Host().LoadScene("Next");
  Frame();
  // The new host counts from 1 again, so an id kept from before a scene load may now belong to
  // another tween.
  EXPECT_EQ(AnimMaster::MoveTo(engine::GameObject::Create("again"), {1, 0, 0}, 1.0f), 1);
  EXPECT_TRUE(ended.empty());  // the old host's tweens stop silently
}

}  // namespace
