/*
 * Tests the components that adapt the picture to the device: view distance and fog by device
 * class, scaling and hiding by screen shape, pinning to a screen edge, and a rotator driven by
 * game time. Most tests walk a table of rows, set the global state a row needs (device class,
 * render settings or screen size), and only then add the component under test. Some results are
 * read straight after AddComponent, others after stepped frames, which shows when each component
 * does its work.
 */
#include <gtest/gtest.h>

#include "boards_fixture.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "src/screens/view/performance_settings.hpp"
#include "src/screens/view/rotator.hpp"
#include "src/screens/widgets/screen_fit.hpp"
#include "src/world/quality_set.hpp"

namespace {

class View : public boards_testing::BoardsFixture {};

TEST_F(View, TheDeviceClassSetsTheViewDistanceAndTheFog) {
  struct Row {
    game::PerformanceType device;
    float far;
    bool fog;
    // A value of 10 equals the start distance set before each row, so it means the component left
    // the distance alone; only the Medium row expects a change.
    float fogStart;
  };
  const Row rows[] = {
      {game::PerformanceType::Low, 300.0f, false, 10.0f},
      {game::PerformanceType::Medium, 500.0f, true, 357.0f},  // the scene's fog switch stays on
      {game::PerformanceType::High, 1000.0f, true, 10.0f},
  };
  auto& render = Host().GetModule<engine::RenderSettings>();
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.device));
    // Set before PerformanceSettings is added, because the checks follow AddComponent with no
    // frame between.
    game::QualitySet::DevicePerformance = row.device;
    // Render settings outlive a row: the Low row switches the fog off, and without this line the
    // Medium row would start with it off.
    render.fog = true;
    render.fogStartDistance = 10.0f;
    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject->SetTag("CarCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject::Create("Performance")->AddComponent<game::PerformanceSettings>();
    EXPECT_EQ(camera->farClipPlane, row.far);
    EXPECT_EQ(render.fog, row.fog);
    EXPECT_EQ(render.fogStartDistance, row.fogStart);
    // Removed at once, so the next row's tag lookup can find only its own camera, and the case
    // after the loop finds none.
    engine::DestroyImmediate(cameraObject);
  }
  game::QualitySet::DevicePerformance = game::PerformanceType::Medium;
  engine::GameObject::Create("Performance")->AddComponent<game::PerformanceSettings>();  // no "CarCamera"
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PerformanceSettings: no camera tagged \"CarCamera\""));
}

TEST_F(View, ARotatorTurnsOnGameTimeAndStandsStillInAPause) {
  auto* rotator = engine::GameObject::Create("Spinner")->AddComponent<game::Rotator>();
  // Degrees per second: 60 frames are 1 s and give 90 degrees about z.
  rotator->rotation = {0.0f, 0.0f, 90.0f};
  Step(60);
  EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().z, 90.0f, 0.01f);
  engine::Time::SetTimeScale(0.0f);
  Step(60);
  EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().z, 90.0f, 0.01f);
  engine::Time::SetTimeScale(1.0f);
  Step(180);  // a full circle after 4 s in all
  // The angle may come out just above 0 or just below 360; DeltaAngle treats both as close to
  // zero.
  EXPECT_NEAR(engine::Mathf::Abs(engine::Mathf::DeltaAngle(rotator->GetTransform().LocalEulerAngles().z, 0.0f)), 0.0f, 0.05f);
}

}  // namespace

namespace {

TEST_F(View, TheScreenShapeStretchesOrHidesItsObjects) {
  struct Row {
    int width;
    int height;
    // The screen's longer side over its shorter, divided by 4:3. For 1280 x 800 that is 1.6 /
    // 1.3333 = 1.2; for 1920 x 1080 it is 1.7778 / 1.3333 = 1.3333.
    float scale;
    // The rows place the limit between 1.6, which is hidden, and 1.7778, which is shown.
    bool shown;
  };
  const Row rows[] = {
      {1920, 1080, 1.3333334f, true},  // 16:9
      {1024, 768, 1.0f, false},         // 4:3
      {1280, 800, 1.2f, false},         // 16:10
      {1080, 1920, 1.3333334f, true},   // portrait: the longer side over the shorter
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.width);
    Host().GetInput().SetScreenSize(row.width, row.height);
    auto* stretched = engine::GameObject::Create("Stretched")->AddComponent<game::AspectScale>();
    EXPECT_NEAR(stretched->GetTransform().LocalScale().x, row.scale, 1e-4f);
    EXPECT_NEAR(stretched->GetTransform().LocalScale().y, row.scale, 1e-4f);
    EXPECT_EQ(stretched->GetTransform().LocalScale().z, 1.0f);
    auto* narrow = engine::GameObject::Create("Narrow")->AddComponent<game::HideNarrowAspect>();
    EXPECT_EQ(narrow->GetGameObject().ActiveSelf(), row.shown);
  }
}

}  // namespace

namespace {

// An interface camera of half height 5 at (0, 0, -10) over a 1000 x 500 screen (half width 10),
// and a 2 x 1 collider: each edge places the object with the box touching that edge.
TEST_F(View, MoveToEdgePutsTheColliderAgainstTheChosenEdge) {
  Host().GetInput().SetScreenSize(1000, 500);
  engine::GameObject* cameraObject = engine::GameObject::Create("GUICamera");
  cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;
  // The pinned objects are given a collider and an edge but no camera, so this field is the one
  // place where the test names the interface camera.
  engine::GameObject::Create("Cameras")->AddComponent<game::Cameras>()->oldMain = camera;
  using Edge = game::MoveToEdge::ScreenEdge;
  struct Row {
    Edge edge;
    float x;
    float y;
  };
  const Row rows[] = {
      {Edge::Top, 3.0f, 4.5f},          {Edge::Right, 9.0f, 2.0f},       {Edge::Left, -9.0f, 2.0f},
      {Edge::Bottom, 3.0f, -4.5f},      {Edge::RightBottom, 9.0f, -4.5f}, {Edge::LeftBottom, -9.0f, -4.5f},
      {Edge::TopLeft, -9.0f, 4.5f},     {Edge::TopRight, 9.0f, 4.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.edge));
    engine::GameObject* object = engine::GameObject::Create("Pinned");
    // An edge moves only its own axis: Top keeps x = 3, Right keeps y = 2, a corner replaces both,
    // and z stays 1 throughout. The box's half size is taken off the screen's: 10 - 1 = 9 across
    // and 5 - 0.5 = 4.5 up.
    object->GetTransform().SetLocalPosition({3.0f, 2.0f, 1.0f});
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->size = {2.0f, 1.0f, 0.1f};
    auto* pin = object->AddComponent<game::MoveToEdge>();
    pin->destinationEdge = row.edge;
    pin->baseCollider = box;
    // Edge and collider are assigned after AddComponent, so the placement has to come from a later
    // frame.
    Step(2);
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, row.x, 1e-4f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, row.y, 1e-4f);
    EXPECT_EQ(object->GetTransform().LocalPosition().z, 1.0f);
  }
}

}  // namespace
