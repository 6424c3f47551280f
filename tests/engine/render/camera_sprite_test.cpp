/*
 * Checks the mapping between screen pixels and world space for both camera projections, the lookup
 * of cameras by tag, and how sprite components set the bounds of a renderer. Each camera is built
 * from a name and a tag on a screen of fixed size, so expected rays and points can be computed by
 * hand. The sprite checks need no camera.
 */
#include <gtest/gtest.h>

#include "engine/render/render.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

class CameraSpriteTest : public testing_support::SceneFixture {
 protected:
  // Twice as wide as high, so an orthographic half height of 5 gives a half width of 10.
  CameraSpriteTest() { Host().GetInput().SetScreenSize(1000, 500); }

  static Camera* MakeCamera(const char* name, const char* tag) {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
  }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CameraSpriteTest, ScreenPointToRay) {
  Camera* gui = MakeCamera("gui", "GUICamera");
  gui->orthographic = true;
  gui->orthographicSize = 5.0f;
  gui->GetTransform().SetPosition({1, 2, -10});
  // Orthographic: parallel rays along forward from the near plane; the screen is 20 x 10 units.
  engine::Ray ray = gui->ScreenPointToRay({1000, 0, 0});
  // Pixel (1000, 0) is the bottom right corner: 1 + 10 = 11 and 2 - 5 = -3.
  ExpectNear(ray.origin, {11, -3, -10 + gui->nearClipPlane});
  ExpectNear(ray.direction, Vector3::Forward());
  // The centre pixel maps to the camera's own x and y. The 7 in z has no effect on the ray.
  ExpectNear(gui->ScreenPointToRay({500, 250, 7}).origin, {1, 2, -10 + gui->nearClipPlane});

  Camera* eye = MakeCamera("eye", "Untagged");
  eye->fieldOfView = 90.0f;
  eye->GetTransform().SetEulerAngles({0, 90, 0});  // looks along +x
  ray = eye->ScreenPointToRay({500, 500, 0});  // top centre: 45 degrees up
  const float s = 0.70710678f;
  ExpectNear(ray.direction, {s, s, 0});
  // The origin lies on the near plane, whose distance is measured along forward. At 45 degrees the
  // way along the ray is longer by 1 / s.
  ExpectNear(ray.origin, ray.direction * (eye->nearClipPlane / s));
  // Back to the screen, both kinds.
  ExpectNear(gui->WorldToScreenPoint({11, -3, -4}), {1000, 0, 6});
  // Two up at two ahead is the 45 degree edge of the view, hence y = 500. The returned z is the
  // depth from the camera, not from the near plane.
  ExpectNear(eye->WorldToScreenPoint({2, 2, 0}), {500, 500, 2});
}

TEST_F(CameraSpriteTest, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera("first", "MainCamera");
  Camera* second = MakeCamera("second", "MainCamera");
  MakeCamera("gui", "GUICamera");
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);  // creation order, not enable order
  first->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  second->GetGameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_NE(Camera::FirstWithTag("GUICamera"), nullptr);
  engine::Destroy(&second->GetGameObject());
  Step();
  // Only the GUI camera is left: the first is on an inactive object and the second was destroyed.
  EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

// The sprite kit's components size the renderer beside them; an existing renderer is reused.
TEST_F(CameraSpriteTest, SpriteKitBoxesAreTheRendererBounds) {
  GameObject* border = GameObject::Create("border");
  auto* sliced = border->AddComponent<engine::SlicedSprite>();
  sliced->SetDimensions({30, 15});
  border->GetTransform().SetPosition({1, 1, 0});
  auto* renderer = border->GetComponent<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(border->GetComponents<engine::Renderer>().size(), 1u);
  // Dimensions of 30 by 15 become a size of 3 by 1.5, a tenth of each, centred on the object's
  // position.
  EXPECT_EQ(renderer->WorldBounds(), engine::Bounds({1, 1, 0}, {3, 1.5f, 0}));
  EXPECT_EQ(sliced->Dimensions(), (engine::Vector2{30, 15}));

  GameObject* icon = GameObject::Create("icon");
  auto* mesh = icon->AddComponent<engine::MeshRenderer>();
  auto* animation = icon->AddComponent<engine::SpriteAnimation>();
  EXPECT_EQ(mesh->LocalBounds(), engine::Bounds({0, 0, 0}, {1, 1, 0}));  // a unit sprite by default
  animation->defaultClipFrameCount = 2;
  // With two frames the valid range is 0 to 1, and values outside are clamped, not wrapped: 5
  // gives 1 and -1 gives 0. The clamped calls still count, hence three sets at the end.
  animation->SetFrame(1);
  EXPECT_EQ(animation->CurrentFrame(), 1);
  animation->SetFrame(5);
  EXPECT_EQ(animation->CurrentFrame(), 1);
  animation->SetFrame(-1);
  EXPECT_EQ(animation->CurrentFrame(), 0);
  EXPECT_EQ(animation->FrameSetCount(), 3);
}

}  // namespace
