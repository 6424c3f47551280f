/*
 * Exercises small debugging helpers: a mover driven by arrow keys, two components that copy
 * renderer bounds, a quad and scale tool, and text styles. The first two tests set up input or a
 * transform and then step frames, since the helpers do their work there. The mesh test calls its
 * methods directly and steps no frame. The shared fixture resets the static state around each test
 * that uses it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/render.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/debug/gui_styles.hpp"
#include "src/foundation/debug/inspection_aids.hpp"
#include "src/foundation/debug/mesh_master.hpp"

namespace {

using engine::Vector3;

using DebugAidsTest = foundation_testing::FoundationFixture;

TEST_F(DebugAidsTest, BubbleMovmentAddsUpHeldArrowKeys) {
  auto* bubble = engine::GameObject::Create("Bubble")->AddComponent<game::BubbleMovment>();
  Host().GetInput().SetKey(engine::KeyCode::LeftArrow, true);
  Host().GetInput().SetKey(engine::KeyCode::UpArrow, true);
  // Three frames at 0.1 units per held key give 0.3 on each axis.
  Step(3);
  const Vector3 position = bubble->GetTransform().Position();
  EXPECT_NEAR(position.x, -0.3f, 1e-6f);
  EXPECT_NEAR(position.y, 0.3f, 1e-6f);
  Host().GetInput().SetKey(engine::KeyCode::RightArrow, true);  // cancels the left arrow
  // The up arrow is still held, so only x is expected to stand still.
  Step();
  EXPECT_NEAR(bubble->GetTransform().Position().x, -0.3f, 1e-6f);
}

TEST_F(DebugAidsTest, BoundsDisplaysCopyTheRendererBounds) {
  engine::GameObject* box = engine::GameObject::Create("Box");
  box->AddComponent<engine::MeshRenderer>();
  box->GetTransform().SetPosition({2, 0, 0});
  auto* display = box->AddComponent<game::MeshSizeDisplay>();
  auto* drawn = box->AddComponent<game::DrawBounds>();
  // This first step lets both components take a copy; the move and second step below then tell the
  // one that refreshes from the one that keeps its first value.
  Step();
  EXPECT_EQ(display->rendererBounds.center, Vector3(2, 0, 0));
  EXPECT_EQ(drawn->bounds.center, Vector3(2, 0, 0));
  box->GetTransform().SetPosition({5, 0, 0});
  Step();
  EXPECT_EQ(display->rendererBounds.center, Vector3(5, 0, 0));  // every frame
  EXPECT_EQ(drawn->bounds.center, Vector3(2, 0, 0));            // only at start
  EXPECT_EQ(drawn->gizmoColor, (engine::Color{1, 1, 1, 0.5f}));
}

TEST_F(DebugAidsTest, MeshMasterSetsTheQuadsCornersAndPixelScale) {
  engine::GameObject* quad = engine::GameObject::Create("Quad");
  auto* filter = quad->AddComponent<engine::MeshFilter>();
  filter->mesh = std::make_shared<engine::Mesh>();
  // Only the vertices are sized, so the six texture coordinates checked below must come from
  // SetMesh.
  filter->mesh->vertices.resize(6);
  auto* renderer = quad->AddComponent<engine::MeshRenderer>();
  renderer->GetMaterial().mainTexture = std::make_shared<engine::Texture2D>(512, 256);
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->orthographic = true;
  auto* master = quad->AddComponent<game::MeshMaster>();
  master->mainCamera = camera;

  master->SetMesh();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Vertcies Count=6"));
  ASSERT_EQ(filter->mesh->uv.size(), 6u);
  EXPECT_EQ(filter->mesh->uv[0], (engine::Vector2{1, 0}));
  EXPECT_EQ(filter->mesh->uv[5], (engine::Vector2{1, 1}));

  master->makePixelPerfect();  // 512 / 1024 × (1024 / 768 × 10), 256 / 768 × 10
  // The 2:1 shape of the 512 x 256 texture carries over to the scale: 0.5 x 13.333 = 6.667 across
  // and 0.333 x 10 = 3.333 up.
  EXPECT_NEAR(quad->GetTransform().LocalScale().x, 20.0f / 3.0f, 1e-4f);
  EXPECT_NEAR(quad->GetTransform().LocalScale().y, 10.0f / 3.0f, 1e-4f);

  filter->mesh->vertices.resize(4);  // too short: logged and left alone
  // Zeroed so that a write would show: the earlier successful call set the first entry to (1, 0).
  filter->mesh->uv.assign(4, engine::Vector2{});
  master->SetMesh();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs six vertices"));
  EXPECT_EQ(filter->mesh->uv[0], (engine::Vector2{}));
}

TEST(GUIStylesTest, WarningsAreYellowAndErrorsRedInSeparateStyles) {
  EXPECT_EQ(game::GUIStyles::WarningText().textColor, engine::Color::Yellow());
  EXPECT_EQ(game::GUIStyles::ErrorText().textColor, engine::Color::Red());
  // Compares addresses, so two styles sharing one object would fail even before their colours are
  // considered.
  EXPECT_NE(&game::GUIStyles::WarningText(), &game::GUIStyles::ErrorText());
}

}  // namespace
