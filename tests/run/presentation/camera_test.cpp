#include <gtest/gtest.h>

#include "engine/render/render_settings.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/run/presentation/camera_shake.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/vehicle_cameras.hpp"
#include "src/screens/hud.hpp"
#include "src/world/garage.hpp"
#include "src/world/police.hpp"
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
  for (const Case& c : {Case{0.5f, 6.25f}, Case{0.0f, -2.5f}, Case{1.0f, 15.0f}}) {
    camera->SetDelta(c.delta);
    Step();
    EXPECT_FLOAT_EQ(camera->targetPitchAngle, c.pitch) << c.delta;
    EXPECT_FLOAT_EQ(camera->targetDistance, 10.0f);
    EXPECT_FLOAT_EQ(camera->targetHeight, 2.5f);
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
  EXPECT_NEAR(camera->targetDistance, 10.0f + 10.0f * 0.3f, 1e-4f);
  Step(300);
  camera->SetDelta(0.0f);  // the police car has dropped back
  Step();
  EXPECT_NEAR(camera->targetDistance, 20.0f, 1e-3f);
  EXPECT_NEAR(camera->targetHeight, 1.0f, 1e-3f);
  EXPECT_NEAR(camera->targetPitchAngle, 15.0f, 1e-3f);
}

TEST_F(CameraSwitcherTest, BoardsWithoutARecordGetTheCarView) {
  game::CameraController* camera = ChaseCamera();
  GameObject* garage = GameObject::Create("Garage");
  garage->AddComponent<game::Garage>();
  GameObject* hud = GameObject::Create("HUD");
  hud->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  hud->AddComponent<game::HUD>();
  auto& render = Host().GetModule<engine::RenderSettings>();
  render.ambientLight = {0.5f, 0.4f, 0.3f, 1.0f};
  auto* switcher = GameObject::Create("Switcher")->AddComponent<game::CameraSwitcher>();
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
  EXPECT_EQ(hud->GetTransform().LocalPosition(), (Vector3{1.0f, 2.0f, -500.0f}));
}

TEST_F(CameraSwitcherTest, AMissingGarageOrHudIsSkippedAndAMissingSwitcherIsReported) {
  EXPECT_EQ(game::CameraSwitcher::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CameraSwitcher not found!"));
  auto* switcher = GameObject::Create("Switcher")->AddComponent<game::CameraSwitcher>();
  Step();
  switcher->SetAppState(game::GuiController::BoardType::ChooseVehicle);
  EXPECT_EQ(game::CameraSwitcher::Instance(), switcher);
}

TEST(VehicleCamerasTest, ClampAngle) {
  EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(-370.0f, -400.0f, 400.0f), -10.0f);
  EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(365.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(15.0f, 10.0f, 20.0f), 15.0f);
}

TEST_F(CameraShakeTest, ThreeShakenFramesThenTheOriginReturns) {
  GameObject* object = GameObject::Create("Camera");
  object->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  auto* shake = object->AddComponent<game::CameraShake>();
  shake->Shake(1.0f, 0.25f);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_NE(object->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f})) << frame;
    Step();
  }
  EXPECT_EQ(object->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_TRUE(shake->IsRoutineRunning("ShakeCam"));
  Step();
  EXPECT_FALSE(shake->IsRoutineRunning("ShakeCam"));
}

}  // namespace
