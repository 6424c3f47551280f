/*
 * Checks rendering types against numbers worked out by hand, without drawing anything. Renderer,
 * material and camera cases hang components on objects in the scene fixture, while mesh and
 * texture cases use plain values. The material cases follow one path: shared materials are set on
 * a renderer, the first request for its own one makes a copy, and edits must then stay in that
 * copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/render.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Bounds;
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class RenderTest : public testing_support::SceneFixture {};

// Rotation and projection go through rounded trigonometry, so positions are compared within 1e-5
// per axis instead of exactly.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(RenderTest, RendererWorldBoundsFollowTheTransform) {
  GameObject* object = GameObject::Create("box");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->WorldBounds(), Bounds(Vector3::Zero(), Vector3::One()));  // a unit cube by default
  renderer->SetLocalBounds(Bounds(Vector3::Zero(), {1.0f, 1.0f, 4.0f}));
  object->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  object->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  object->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  const Bounds world = renderer->WorldBounds();
  ExpectNear(world.center, {1.0f, 2.0f, 3.0f});
  // Scale applies before rotation: size (1, 1, 4) becomes (2, 1, 4), and the quarter turn about y
  // swaps x and z to give (4, 1, 2).
  ExpectNear(world.Size(), {4.0f, 1.0f, 2.0f});  // the long side now lies along x
}

TEST_F(RenderTest, OwnMaterialIsACopyMadeOnFirstUse) {
  auto shared = std::make_shared<engine::Material>();
  shared->name = "Road";
  auto* first = GameObject::Create("a")->AddComponent<engine::MeshRenderer>();
  auto* second = GameObject::Create("b")->AddComponent<engine::MeshRenderer>();
  first->SetSharedMaterial(shared);
  second->SetSharedMaterial(shared);
  first->GetMaterial().color = Color::Red();
  EXPECT_EQ(first->GetMaterial().name, "Road");
  EXPECT_EQ(first->GetMaterial().color, Color::Red());
  EXPECT_EQ(shared->color, Color::White());
  EXPECT_EQ(second->SharedMaterial(), shared);
  // After the first use SharedMaterial no longer answers with the object that was set on this
  // renderer.
  EXPECT_NE(first->SharedMaterial(), shared);
  second->GetMaterial().color = Color::Blue();
  EXPECT_EQ(first->GetMaterial().color, Color::Red());
}

TEST_F(RenderTest, OwnMaterialsCopyEverySharedOneOnce) {
  auto road = std::make_shared<engine::Material>();
  auto line = std::make_shared<engine::Material>();
  line->name = "Line";
  auto* renderer = GameObject::Create("a")->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterials({road, line, nullptr});
  renderer->GetMaterial().color = Color::Red();
  const auto& own = renderer->Materials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0]->color, Color::Red());  // the copy made before is kept
  EXPECT_NE(own[1], line);
  EXPECT_EQ(own[1]->name, "Line");
  ASSERT_NE(own[2], nullptr);
  own[1]->color = Color::Blue();
  // Asking again gives the same copies; a fresh copy of line would be white here.
  EXPECT_EQ(renderer->Materials()[1]->color, Color::Blue());
  EXPECT_EQ(line->color, Color::White());
}

TEST_F(RenderTest, MeshBoundsAndNormals) {
  engine::Mesh mesh;
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.GetBounds(), Bounds());
  mesh.vertices = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f}};
  mesh.triangles = {0, 1, 2, 0, 1, 9};  // the second triangle names a vertex that does not exist
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.GetBounds().Min(), Vector3::Zero());
  // The vertex at (5, 5, 5) widens the bounds although no triangle uses it: they come from the
  // vertex list.
  EXPECT_EQ(mesh.GetBounds().Max(), (Vector3{5.0f, 5.0f, 5.0f}));
  // The edges (0, 1, 0) and (1, 0, 0) from vertex 0 cross to (0, 0, -1). The triangle naming index
  // 9 must add nothing, as there are only four vertices.
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals.size(), 4u);
  EXPECT_EQ(mesh.normals[0], (Vector3{0.0f, 0.0f, -1.0f}));  // clockwise seen from -z faces -z
  EXPECT_EQ(mesh.normals[3], Vector3::Zero());                // used by no triangle
}

TEST(Texture2D, PixelsClampOnReadAndIgnoreWritesOutside) {
  engine::Texture2D texture(2, 2);
  EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
  texture.SetPixel(1, 1, Color::Green());
  texture.SetPixel(2, 0, Color::Red());
  texture.SetPixel(-1, 0, Color::Red());
  EXPECT_EQ(texture.GetPixel(5, 7), Color::Green());
  // A write to (2, 0) clamped the way reads are would have landed here as red.
  EXPECT_EQ(texture.GetPixel(1, 0), Color::Clear());
  engine::Texture2D empty(-3, 4);
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.GetPixel(0, 0), Color::Clear());
}

TEST_F(RenderTest, PerspectiveCameraScreenToWorld) {
  Host().GetInput().SetScreenSize(200, 100);
  GameObject* object = GameObject::Create("camera");
  auto* camera = object->AddComponent<engine::Camera>();
  camera->fieldOfView = 90.0f;
  object->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  ExpectNear(camera->ScreenToWorldPoint({100.0f, 50.0f, 10.0f}), {0.0f, 1.0f, 10.0f});
  // With a 90 degree view, half the height at depth 10 is 10 * tan(45) = 10 and half the width is
  // twice that, so the top right corner lies 20 right of and 10 above the camera at y = 1.
  ExpectNear(camera->ScreenToWorldPoint({200.0f, 100.0f, 10.0f}), {20.0f, 11.0f, 10.0f});
  object->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // looking along +x
  ExpectNear(camera->ScreenToWorldPoint({100.0f, 50.0f, 4.0f}), {4.0f, 1.0f, 0.0f});
  EXPECT_EQ(camera->Aspect(), 2.0f);
}

}  // namespace
