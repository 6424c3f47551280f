/*
 * Checks that going back to the menu switches both materials of the bike's model to the changer's
 * shader and a dark grey.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/run/gameplay/game_over_mat_changer.hpp"

namespace {

class GameOverMatChangerTest : public run_testing::RunFixture {};

// The bike's model carries the changer: the run's end darkens every one of its materials.
TEST_F(GameOverMatChangerTest, TheRunsEndDarkensEveryMaterialOfTheBikeModel) {
  StartRun();
  Step();
  engine::Transform* found = Bike().GetTransform().Find("Body/Model");
  ASSERT_NE(found, nullptr);
  engine::GameObject* model = &found->GetGameObject();
  ASSERT_NE(model->GetComponent<game::GameOverMatChanger>(), nullptr);
  auto* renderer = model->GetComponent<engine::Renderer>();
  // The fixed count keeps the loops below from passing on an empty list.
  ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
  // Checked before the run ends, so that the match afterwards can only come from the change
  // itself.
  for (const auto& material : renderer->SharedMaterials()) EXPECT_NE(material->shaderName, game::GameOverMatChanger::kShaderName);
  Run().GoToMenu();
  for (const auto& material : renderer->SharedMaterials()) {
    EXPECT_EQ(material->shaderName, game::GameOverMatChanger::kShaderName);
    EXPECT_EQ(material->color, (engine::Color{0.2f, 0.2f, 0.2f, 1.0f}));
  }
}

}  // namespace
