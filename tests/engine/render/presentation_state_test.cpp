/*
 * Checks the state that presentation objects keep for game code to read, without looking at drawn
 * output: emitter time, skid mark sections, shaders, materials and pointer movement. Emitters and
 * pointer axes depend on steps of the fixture, whereas skid marks and materials answer right after
 * each call. Shared settings are reached through the host's modules.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/particle_emitter.hpp"
#include "engine/render/render.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Vector3;

class PresentationStateTest : public testing_support::SceneFixture {};

TEST_F(PresentationStateTest, ParticleEmitterCyclesOnGameTime) {
  auto* smoke = engine::GameObject::Create("Smoke")->AddComponent<engine::ParticleEmitter>();
  smoke->duration = 1.0f;
  smoke->loop = false;
  EXPECT_FALSE(smoke->IsPlaying());
  smoke->Play();
  Step(6, 0.1f);
  EXPECT_NEAR(smoke->Time(), 0.6f, 1e-4f);
  smoke->SetTime(0.9f);
  // From 0.9 two steps of 0.1 lead past the duration of 1, and without looping that ends playback.
  Step(2, 0.1f);
  EXPECT_FALSE(smoke->IsPlaying());
  smoke->loop = true;
  smoke->Play();
  // Play starts again from zero; 1.5 s in a cycle of 1 s leaves 0.5. The play count below is 2
  // because it counts starts, not cycles.
  Step(15, 0.1f);
  EXPECT_NEAR(smoke->Time(), 0.5f, 1e-4f);
  smoke->Stop();
  EXPECT_FALSE(smoke->IsPlaying());
  EXPECT_EQ(smoke->PlayCount(), 2);
}

TEST_F(PresentationStateTest, SkidMarkStripsContinueEndAndRing) {
  auto* marks = engine::GameObject::Create("Skidmarks")->AddComponent<engine::SkidMarkBuilder>();
  marks->markWidth = 0.5f;
  // Passing -1 as the previous section starts a new strip; passing a returned index continues that
  // one.
  const int first = marks->AddSkidMark({0, 0, 0}, Vector3::Up(), 0.35f, -1);
  const int second = marks->AddSkidMark({0, 0, 1}, Vector3::Up(), 2.0f, first);
  EXPECT_EQ(marks->At(second).previous, first);
  // The requested 2.0 is capped at 1.
  EXPECT_FLOAT_EQ(marks->At(second).intensity, 1.0f);
  EXPECT_FLOAT_EQ(marks->At(second).width, 0.5f);
  EXPECT_EQ(marks->AddSkidMark({0, 0, 2}, Vector3::Up(), 0.0f, second), -1);  // the strip ends
  EXPECT_EQ(marks->StripsStarted(), 1);

  int last = second;
  // As many sections as the ring holds are added after `second`, so the last lands on the same
  // index again. The zero intensity call before took no slot.
  for (int i = 0; i < engine::SkidMarkBuilder::kMaxSections; ++i) last = marks->AddSkidMark({0, 0, 3}, Vector3::Up(), 1.0f, -1);
  EXPECT_EQ(last, second);  // the ring came round
  const int after = marks->AddSkidMark({0, 0, 4}, Vector3::Up(), 1.0f, first);  // `first` was overwritten
  EXPECT_EQ(marks->At(after).previous, first);  // ... by a live section, which it continues
  // Two sections at first, one full ring, then one more; the call that returned -1 is not counted.
  EXPECT_EQ(marks->SectionsAdded(), 2u + engine::SkidMarkBuilder::kMaxSections + 1u);
}

TEST_F(PresentationStateTest, SkidMarksMoveWithTheBuildersObject) {
  engine::GameObject* world = engine::GameObject::Create("World");
  world->GetTransform().SetPosition({0, 0, 600});
  auto* marks = engine::GameObject::Create("Skidmarks", &world->GetTransform())->AddComponent<engine::SkidMarkBuilder>();
  // The position is given in world space: with the parent at z = 600, 610 is stored as 10. Moving
  // the parent later carries the mark along without touching the stored value.
  const int drawn = marks->AddSkidMark({1, 0, 610}, Vector3::Up(), 1.0f, -1);
  EXPECT_EQ(marks->At(drawn).position, Vector3(1, 0, 10));  // kept in the builder's space
  EXPECT_EQ(marks->WorldPosition(drawn), Vector3(1, 0, 610));
  world->GetTransform().SetPosition({0, 0, 0});  // the world shifted back by 600
  EXPECT_EQ(marks->WorldPosition(drawn), Vector3(1, 0, 10));
  EXPECT_EQ(marks->At(drawn).normal, Vector3::Up());
}

TEST_F(PresentationStateTest, ShadersAreFoundByNameAndRenderersKeepTheirMaterialList) {
  auto& render = Host().GetModule<engine::RenderSettings>();
  ASSERT_NE(render.FindShader("Mobile/Diffuse"), nullptr);
  EXPECT_EQ(render.FindShader("No/Such Shader"), nullptr);
  render.RemoveShader("Diffuse");
  EXPECT_EQ(render.FindShader("Diffuse"), nullptr);
  render.ambientLight = {0.19f, 0.19f, 0.19f, 1.0f};
  // Fetching the module again must yield the same instance, so the colour set through the first
  // reference is visible.
  EXPECT_EQ(Host().GetModule<engine::RenderSettings>().ambientLight, (engine::Color{0.19f, 0.19f, 0.19f, 1.0f}));

  auto* renderer = engine::GameObject::Create("Body")->AddComponent<engine::MeshRenderer>();
  auto paint = std::make_shared<engine::Material>();
  paint->name = "paint";
  auto glass = std::make_shared<engine::Material>();
  glass->name = "glass";
  renderer->SetSharedMaterials({paint, glass});
  EXPECT_EQ(renderer->SharedMaterial(), paint);
  ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
  // GetMaterial gives the renderer a material of its own to change, so `paint` keeps its colour
  // for other users, and the second slot still holds the shared `glass`.
  renderer->GetMaterial().color = engine::Color::Red();
  EXPECT_EQ(paint->color, engine::Color::White());  // the shared one stays
  EXPECT_EQ(renderer->SharedMaterials()[1], glass);
}

TEST_F(PresentationStateTest, PointerAxesFollowTheMouseBetweenFrames) {
  Host().GetInput().SetMousePosition({100, 100, 0});
  Step();
  Host().GetInput().SetMousePosition({130, 80, 0});
  // The axis is a tenth of the pixels moved since the last step: 30 gives 3 and -20 gives -2.
  // After another step without movement it falls back to zero.
  EXPECT_FLOAT_EQ(engine::Input::PointerAxisX(), 3.0f);
  EXPECT_FLOAT_EQ(engine::Input::PointerAxisY(), -2.0f);
  Step();
  EXPECT_FLOAT_EQ(engine::Input::PointerAxisX(), 0.0f);
}

}  // namespace
