/*
 * Checks where the game's cameras stand and look, frame by frame: the chase camera of a run, the
 * switch between car and garage views, the follow modes of the lane-world cameras, and the shake.
 * Targets are mostly plain objects at known positions, so the expected place can be worked out by
 * hand. Damped cameras are stepped until they settle, while undamped ones must be right after a
 * single step. CameraController and CameraSwitcher are reached through static instances, so static
 * state is reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/same_bits.hpp"
#include "engine/render/render_settings.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/run/presentation/camera_shake.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/vehicle_cameras.hpp"
#include "src/screens/hud.hpp"
#include "src/world/garage.hpp"
#include "src/world/police.hpp"
#include "src/world/quality_set.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class CameraTest : public testing_support::SceneFixture {
 protected:
  CameraTest() { testing_support::ResetGameStatics(); }
  ~CameraTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // The camera is not handed its target; the tag links the two, so the tagged object is created
  // first.
  game::CameraController* ChaseCamera() {
    GameObject* target = GameObject::Create("CameraTarget");
    target->SetTag("CameraTarget");
    return GameObject::Create("Camera")->AddComponent<game::CameraController>();
  }
};

using CameraControllerTest = CameraTest;
using CameraSwitcherTest = CameraTest;
using CameraShakeTest = CameraTest;

TEST_F(CameraControllerTest, DeltaBlendsTheFarAndCloseFramings) {
  game::CameraController* camera = ChaseCamera();
  struct Case {
    float delta;  // shift 0, +5 and -5
    float pitch;
  };
  // A delta of 0.5 lies halfway between the framings: (-2.5 + 15) / 2 = 6.25 degrees. Distance and
  // height are the same in both, so they must not change with delta.
  for (const Case& c : {Case{0.5f, 6.25f}, Case{0.0f, -2.5f}, Case{1.0f, 15.0f}}) {
    camera->SetDelta(c.delta);
    Step();
    EXPECT_FLOAT_EQ(camera->targetPitchAngle, c.pitch) << c.delta;
    EXPECT_FLOAT_EQ(camera->targetDistance, 10.0f);
    EXPECT_FLOAT_EQ(camera->targetHeight, 2.5f);
    // The target stands at y = 0. At a pitch of 15 degrees the camera is at about 2.5 + 10 × 0.259
    // = 5.09.
    EXPECT_NEAR(camera->GetTransform().Position().y, 2.5f + 10.0f * engine::Mathf::Sin(c.pitch * engine::Mathf::Deg2Rad),
                1e-3f);
  }
}

TEST_F(CameraControllerTest, ThePoliceFramingEasesInAndStays) {
  game::CameraController* camera = ChaseCamera();
  camera->SetDelta(0.5f);
  Step();
  game::Police::OnVeryClose.Raise();
  Step(1, 0.1f);
  // The distance eases from 10 toward 20; one frame of 0.1 s covers 0.3 of the way and gives 13.
  EXPECT_NEAR(camera->targetDistance, 10.0f + 10.0f * 0.3f, 1e-4f);
  Step(300);
  // Without the police framing this delta would bring the pitch to -2.5 and the distance to 10, so
  // the values below show that the framing holds.
  camera->SetDelta(0.0f);  // the police car has dropped back
  Step();
  EXPECT_NEAR(camera->targetDistance, 20.0f, 1e-3f);
  EXPECT_NEAR(camera->targetHeight, 1.0f, 1e-3f);
  EXPECT_NEAR(camera->targetPitchAngle, 15.0f, 1e-3f);
}

// The camera stands targetDistance behind the target along its own forward axis, bit for bit as
// Forward() gives it after the frame, with and without a (turned) parent.
TEST_F(CameraControllerTest, TheCameraStandsBehindTheTargetAlongItsForwardAxis) {
  game::CameraController* camera = ChaseCamera();
  GameObject* target = GameObject::FindWithTag("CameraTarget");
  // The target is tilted and turned, so using its own up axis or heading in place of the camera's
  // would give a different position.
  target->GetTransform().SetPositionAndRotation({3.0f, 0.5f, 40.0f}, engine::Quaternion::Euler(1.5f, 27.0f, -2.0f));
  GameObject* rig = GameObject::Create("Rig");
  rig->GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  for (const bool parented : {false, true}) {
    // Keeps the world position while the parent changes, so the camera goes on from where it
    // stood.
    camera->GetTransform().SetParent(parented ? &rig->GetTransform() : nullptr, true);
    camera->SetDelta(0.25f);
    Step(3);
    const engine::Transform& own = camera->GetTransform();
    const Vector3 at = target->GetTransform().Position();
    const Vector3 expected =
        Vector3{at.x, at.y + camera->targetHeight, at.z} - own.Forward() * camera->targetDistance;
    EXPECT_TRUE(engine::SameBits(camera->destPos, expected)) << parented;
    // A parented camera stores a local position, and the way through the parent and back rounds
    // it; without a parent the result must be exact.
    EXPECT_NEAR((own.Position() - expected).Magnitude(), 0.0f, parented ? 1e-4f : 0.0f) << parented;
  }
}

// Once the level is completed the chase update stops and every physics step moves the camera a
// tenth of the way to 2.5 right, 5 up and 5 behind the bike, facing 2.5 up and 2.5 ahead of it.
// The bike is held still after the finish so that the goal stands still.
using CameraControllerFinishTest = run_testing::RunFixture;

TEST_F(CameraControllerFinishTest, TheFinishFliesToTheFinishFramingEveryPhysicsStep) {
  StartRun(1);
  Step();
  Hold();
  ASSERT_TRUE(StepUntil([] { return Bike().Finished(); }, 60.0f));
  game::CameraController& camera = *game::CameraController::Instance();
  Bike().SetEnabled(false);
  Step();
  engine::Transform& body = *Bike().MovingTransform();
  const Vector3 still = body.Position();
  // Both points are in the bike's space, so they turn with it; they are computed once because the
  // bike no longer moves.
  const Vector3 goal = body.TransformPoint({2.5f, 5.0f, -5.0f});
  const Vector3 look = body.TransformPoint({0.0f, 2.5f, 2.5f});
  const auto& clock = Host().GetClock();
  for (int frame = 0; frame < 3; ++frame) {
    const Vector3 before = camera.GetTransform().Position();
    // A frame of 0.05 s need not hold the same number of physics steps each time, so the number is
    // read from the clock.
    const auto stepsBefore = clock.FixedStepCount();
    Step(1, 0.05f);
    const auto steps = static_cast<int>(clock.FixedStepCount() - stepsBefore);
    ASSERT_GT(steps, 0);
    // Each step leaves nine tenths of the gap, so two steps leave 0.81 of it and three leave
    // 0.729.
    const Vector3 expected = goal + (before - goal) * std::pow(0.9f, static_cast<float>(steps));
    EXPECT_NEAR(Vector3::Distance(camera.GetTransform().Position(), expected), 0.0f, 1e-3f) << frame;
    EXPECT_NEAR(Vector3::Distance(camera.GetTransform().Forward(), (look - camera.GetTransform().Position()).Normalized()),
                0.0f, 1e-4f);
  }
  Step(200);
  // If the bike had moved, the goal computed above would be out of date and the next check would
  // mean nothing.
  ASSERT_EQ(body.Position(), still);
  EXPECT_NEAR(Vector3::Distance(camera.GetTransform().Position(), goal), 0.0f, 1e-3f);
}

TEST_F(CameraSwitcherTest, BoardsWithoutARecordGetTheCarView) {
  game::CameraController* camera = ChaseCamera();
  GameObject* garage = GameObject::Create("Garage");
  garage->AddComponent<game::Garage>();
  GameObject* hud = GameObject::Create("HUD");
  hud->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  hud->AddComponent<game::HUD>();
  auto& render = Host().GetModule<engine::RenderSettings>();
  // Set before the switcher exists and unlike the garage's light, so that its return later shows
  // that the scene's own light was kept.
  render.ambientLight = {0.5f, 0.4f, 0.3f, 1.0f};
  auto* switcher = GameObject::Create("Switcher")->AddComponent<game::CameraSwitcher>();
  // The only record is for ChooseVehicle, which shows the garage; FreeCoins below has none and
  // falls back to the car view.
  switcher->appStatesStruct = {{game::GuiController::BoardType::ChooseVehicle, true}};
  Step();
  switcher->SetAppState(game::GuiController::BoardType::ChooseVehicle);
  EXPECT_FALSE(camera->GetGameObject().ActiveSelf());
  EXPECT_TRUE(garage->ActiveSelf());
  EXPECT_EQ(render.ambientLight, (engine::Color{0.19f, 0.19f, 0.19f, 1.0f}));
  switcher->SetAppState(game::GuiController::BoardType::FreeCoins);
  EXPECT_TRUE(camera->GetGameObject().ActiveSelf());
  EXPECT_FALSE(garage->ActiveSelf());
  EXPECT_EQ(render.ambientLight, (engine::Color{0.5f, 0.4f, 0.3f, 1.0f}));
  // Only z is changed to move the HUD; its x and y stay as the scene had them.
  EXPECT_EQ(hud->GetTransform().LocalPosition(), (Vector3{1.0f, 2.0f, -500.0f}));
}

TEST_F(CameraSwitcherTest, AMissingGarageOrHudIsSkippedAndAMissingSwitcherIsReported) {
  EXPECT_EQ(game::CameraSwitcher::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CameraSwitcher not found!"));
  auto* switcher = GameObject::Create("Switcher")->AddComponent<game::CameraSwitcher>();
  Step();
  // The scene has no garage, HUD or chase camera here, and the switch must still get through.
  switcher->SetAppState(game::GuiController::BoardType::ChooseVehicle);
  EXPECT_EQ(game::CameraSwitcher::Instance(), switcher);
}

// A lane-world camera in `mode` on a still target at (3, 1, 20) facing +x.
class VehicleCamerasTest : public CameraTest {
 protected:
  // A low-performance device changes how the fixed camera behaves, so the level is set here and
  // the test that needs Low sets it itself.
  VehicleCamerasTest() { game::QualitySet::DevicePerformance = game::PerformanceType::Medium; }
  game::VehicleCameras* Rig(game::VehicleCameras::Cameras mode) {
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->GetTransform().SetPosition(kTarget);
    // A yaw of 90 degrees turns forward to +x, so "behind" is toward smaller x and the target's
    // right is -z.
    vehicle->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* camera = GameObject::Create("Camera")->AddComponent<game::VehicleCameras>();
    camera->mycamera = mode;
    camera->target = &vehicle->GetTransform();
    return camera;
  }
  static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }
  static constexpr Vector3 kTarget{3.0f, 1.0f, 20.0f};
};

TEST_F(VehicleCamerasTest, WithoutATargetNothingMoves) {
  auto* camera = GameObject::Create("Camera")->AddComponent<game::VehicleCameras>();
  camera->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  for (auto mode : {game::VehicleCameras::Cameras::SmoothLookAt, game::VehicleCameras::Cameras::Map}) {
    camera->mycamera = mode;
    Step(5);
    EXPECT_EQ(camera->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f}));
  }
  EXPECT_EQ(camera->target.Get(), nullptr);
}

// Behind the target at its height plus `height`, looking at the target raised by height plus
// pitch; with the sideways freeze, both at x 0.
TEST_F(VehicleCamerasTest, SmoothLookAtSettlesBehindTheTarget) {
  game::VehicleCameras* camera = Rig(game::VehicleCameras::Cameras::SmoothLookAt);
  // The follow is damped; 1200 frames, or 20 s, let it come to rest.
  Step(1200);
  // Ten behind the target gives x = 3 - 10 = -7, and 2.5 above it gives y = 1 + 2.5 = 3.5.
  ExpectNear(camera->GetTransform().Position(), {-7.0f, 3.5f, 20.0f});
  // The camera looks straight at the target's own position, so height and pitch cancel out with
  // the values used here.
  ExpectNear(camera->GetTransform().Forward(), (Vector3{3.0f, 1.0f, 20.0f} - Vector3{-7.0f, 3.5f, 20.0f}).Normalized());
  EXPECT_NEAR(camera->currentDistance, 10.0f, 1e-3f);

  // The settings object appears after the camera has settled, and one frame is enough for the
  // freeze to apply.
  GameObject::Create("CameraSettings")->AddComponent<game::CameraSettings>()->moveType =
      game::CameraSettings::CameraMoveType::FreezeX;
  Step();
  EXPECT_FLOAT_EQ(camera->GetTransform().Position().x, 0.0f);
  EXPECT_NEAR(camera->GetTransform().Forward().x, 0.0f, 1e-4f);
}

// The orbit angle and the distance are clamped to their limits; the distance is stored back.
TEST_F(VehicleCamerasTest, MouseOrbitClampsItsAnglesAndDistance) {
  game::VehicleCameras* camera = Rig(game::VehicleCameras::Cameras::MouseOrbit);
  camera->x = 30.0f;
  // Beyond the upper limit of 20, so the clamped value must be written back to the field; the 30
  // set for `x` stays as it is.
  camera->y = 50.0f;
  Step(1200);
  EXPECT_FLOAT_EQ(camera->y, 20.0f);
  EXPECT_FLOAT_EQ(camera->distance, 25.0f);
  const engine::Quaternion orbit = engine::Quaternion::Euler(20.0f, 30.0f, 0.0f);
  // The orbit is turned about the target, with the camera 25 back along the orbit's own z axis.
  ExpectNear(camera->GetTransform().Position(), kTarget + orbit * Vector3{0.0f, 0.0f, -25.0f});
}

// On a low-performance device the camera stands 14 behind the raised target at once, every
// frame; with damping it stands `distance` behind, moved by `deltaMovement` on the target's axes.
TEST_F(VehicleCamerasTest, FixedToSitsAtTheGoal) {
  game::QualitySet::DevicePerformance = game::PerformanceType::Low;
  game::VehicleCameras* camera = Rig(game::VehicleCameras::Cameras::FixedTo);
  const Vector3 raised = kTarget + Vector3{0.0f, 2.5f, 0.0f};
  // The view is pitched up by 2.5 degrees, so the camera also ends up a little below the raised
  // target.
  const Vector3 forward = engine::Quaternion::Euler(-2.5f, 90.0f, 0.0f) * Vector3::Forward();
  // One step has to be enough, because there is no damping in this case.
  Step();
  EXPECT_FLOAT_EQ(camera->distance, 14.0f);
  ExpectNear(camera->GetTransform().Position(), raised - forward * 14.0f, 1e-4f);

  game::QualitySet::DevicePerformance = game::PerformanceType::Medium;
  // Rig also makes a new vehicle at the same place, so this camera does not share a target with
  // the first.
  game::VehicleCameras* damped = Rig(game::VehicleCameras::Cameras::FixedTo);
  damped->dampFixedCamera = true;
  damped->deltaMovement = {1.0f, 0.0f, 0.0f};  // one to the target's right: -z when facing +x
  Step(90);  // past the first second, the rotation has snapped to the goal
  ExpectNear(damped->GetTransform().Forward(), forward);
  // The movement is subtracted: one to the target's right is (0, 0, -1), so the camera ends at z =
  // 21, on the target's left.
  ExpectNear(damped->GetTransform().Position(), raised - forward * 10.0f - Vector3{0.0f, 0.0f, -1.0f});
}

TEST_F(VehicleCamerasTest, MapKeepsItsHeightAndTakesTheTargetsYaw) {
  game::VehicleCameras* camera = Rig(game::VehicleCameras::Cameras::Map);
  camera->GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
  camera->GetTransform().SetEulerAngles({60.0f, 0.0f, 0.0f});
  Step();
  // x and z come from the target, while the 50 set above stays as the height.
  ExpectNear(camera->GetTransform().Position(), {3.0f, 50.0f, 20.0f});
  // The camera keeps its own pitch of 60 degrees and takes over only the yaw.
  EXPECT_NEAR(camera->GetTransform().EulerAngles().x, 60.0f, 1e-3f);
  EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

// The damped follow camera takes the target's orientation and settles `distance` behind it and
// `height` above.
using SmoothFixedCameraTest = CameraTest;

TEST_F(SmoothFixedCameraTest, SettlesBehindAndAboveTheTarget) {
  GameObject* vehicle = GameObject::Create("Vehicle");
  vehicle->GetTransform().SetPosition({3.0f, 1.0f, 20.0f});
  vehicle->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  auto* camera = GameObject::Create("Camera")->AddComponent<game::SmoothFixedCamera>();
  camera->target = &vehicle->GetTransform();
  camera->distance = 6.0f;
  camera->height = 2.0f;
  Step(600);
  // Six behind a target facing +x gives x = 3 - 6 = -3, and two above it gives y = 1 + 2 = 3.
  EXPECT_NEAR(Vector3::Distance(camera->GetTransform().Position(), {-3.0f, 3.0f, 20.0f}), 0.0f, 1e-3f);
  // The view runs parallel to the target's heading, so despite the added height it is not tilted
  // down toward the target.
  EXPECT_NEAR(Vector3::Distance(camera->GetTransform().Forward(), Vector3::Right()), 0.0f, 1e-4f);
}

TEST_F(VehicleCamerasTest, ClampAngle) {
  // The angle is first brought within one turn and then clamped: -370 + 360 = -10, which lies
  // inside the limits.
  EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(-370.0f, -400.0f, 400.0f), -10.0f);
  // 365 - 360 = 5 lies below the lower limit and becomes 10; clamping without the wrap would have
  // given 20.
  EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(365.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(15.0f, 10.0f, 20.0f), 15.0f);
}

TEST_F(CameraShakeTest, ThreeShakenFramesThenTheOriginReturns) {
  GameObject* object = GameObject::Create("Camera");
  // Away from zero, so that a return to the stored position differs from a reset to the origin of
  // the world.
  object->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  auto* shake = object->AddComponent<game::CameraShake>();
  shake->Shake(1.0f, 0.25f);
  for (int frame = 0; frame < 3; ++frame) {
    // Checked before the step, so the first offset must already be in place when Shake returns.
    EXPECT_NE(object->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f})) << frame;
    Step();
  }
  EXPECT_EQ(object->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f}));
  // The routine runs one frame longer than the visible shake, so a running routine does not mean
  // that the camera is still displaced.
  EXPECT_TRUE(shake->IsRoutineRunning("ShakeCam"));
  Step();
  EXPECT_FALSE(shake->IsRoutineRunning("ShakeCam"));
}

}  // namespace
