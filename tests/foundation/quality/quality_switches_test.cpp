/*
 * Checks three components that adapt a scene to the device: one fills in material textures by
 * screen size, one swaps shaders for cheaper ones at low performance, and one switches its object
 * off. They share a single fixture under three alias names, which gives each component its own
 * suite in the test report. Results are read from the shared materials or the object's active
 * switch.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture2d.hpp"
#include "src/foundation/quality/change_textures.hpp"
#include "src/foundation/quality/low_performance_settings.hpp"
#include "src/foundation/quality/performance_switch.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Material;

class QualitySwitchesTest : public testing_support::SceneFixture {
 protected:
  QualitySwitchesTest() { testing_support::ResetGameStatics(); }
  // The host quits before the second reset, so anything components write to the statics while
  // shutting down is cleared as well and cannot reach the next test.
  ~QualitySwitchesTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  static std::shared_ptr<Material> Named(const char* name) {
    auto material = std::make_shared<Material>();
    material->name = name;
    return material;
  }
  static std::shared_ptr<Material> Shaded(const char* shader) {
    auto material = std::make_shared<Material>();
    material->shaderName = shader;
    return material;
  }
};

using ChangeTexturesTest = QualitySwitchesTest;
using LowPerformanceSettingsTest = QualitySwitchesTest;
using PerformanceSwitchTest = QualitySwitchesTest;

TEST_F(ChangeTexturesTest, HighOrLowTexturesByScreenSizeUnderTheNameBeforeTheDash) {
  // Only Body gets textures, one per quality. Glass has none, which makes it the case of a failed
  // lookup.
  for (const char* quality : {"high", "low"}) {
    Host().GetResources().RegisterAsset(std::string("Tex/Body/") + quality, std::make_shared<engine::Texture2D>(4, 4));
  }
  struct Case {
    int width;
    int height;
    const char* path;
  };
  for (const Case& c : {Case{1920, 1080, "Tex/Body/high"}, Case{1280, 720, "Tex/Body/low"}}) {
    Host().GetInput().SetScreenSize(c.width, c.height);
    // The name is cut at the dash, so Body-red looks under Tex/Body/ and gets high at 1920x1080
    // and low at 1280x720.
    auto paint = Named("Body-red");
    auto textured = Named("Body");
    // A material that already has a main texture must keep it, even though textures for Body
    // exist.
    textured->mainTexture = std::make_shared<engine::Texture2D>(1, 1);
    auto missing = Named("Glass");
    const auto keep = textured->mainTexture;
    {
      engine::Engine::Construction build(Host());
      auto* change = GameObject::Create("Textures")->AddComponent<game::ChangeTextures>();
      // The list is assigned while the construction scope is open, and the results are checked
      // after it closes without a Step. The null entry must be passed over.
      change->materials = {paint, textured, missing, nullptr};
    }
    EXPECT_EQ(paint->mainTexture, Host().GetResources().LoadShared<engine::Texture2D>(c.path)) << c.path;
    EXPECT_EQ(textured->mainTexture, keep);
    EXPECT_EQ(missing->mainTexture, nullptr);
  }
  // Two passes of the loop give two unload requests: one per component, not one per material.
  EXPECT_EQ(Host().GetResources().UnloadRequests(), 2);
}

TEST_F(LowPerformanceSettingsTest, SwapsAtLowAndRestoresWhenDestroyed) {
  auto reflective = Shaded("Reflective/Bumped Specular");
  auto mobile = Shaded("Mobile/Bumped Specular");
  auto plain = Shaded("Standard");
  // The renderer sits on a child while the component is added to the root, last of all, so the
  // component has to search below its own object. The reflective material is listed twice:
  // remembering its name again after the swap would record Diffuse as the original and break the
  // restore.
  auto build = [&] {
    GameObject* root = GameObject::Create("Scenery");
    auto* renderer = GameObject::Create("Part", &root->GetTransform())->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({reflective, mobile, plain, reflective});
    root->AddComponent<game::LowPerformanceSettings>();
    return root;
  };
  game::QualitySet::DevicePerformance = game::PerformanceType::Medium;
  engine::DestroyImmediate(build());
  EXPECT_EQ(reflective->shaderName, "Reflective/Bumped Specular");

  game::QualitySet::DevicePerformance = game::PerformanceType::Low;
  GameObject* scenery = build();
  EXPECT_EQ(reflective->shaderName, "Diffuse");
  EXPECT_EQ(mobile->shaderName, "Mobile/Diffuse");
  EXPECT_EQ(plain->shaderName, "Standard");
  // The materials are shared and outlive the scenery, so the swapped names have to be put back
  // when the component goes. Destroy is deferred, hence the Step before the check.
  engine::Destroy(scenery);
  Step();
  EXPECT_EQ(reflective->shaderName, "Reflective/Bumped Specular");
  EXPECT_EQ(mobile->shaderName, "Mobile/Bumped Specular");

  // A replacement the build does not hold swaps nothing.
  Host().GetModule<engine::RenderSettings>().RemoveShader("Mobile/Diffuse");
  engine::DestroyImmediate(build());
  EXPECT_EQ(mobile->shaderName, "Mobile/Bumped Specular");
}

TEST_F(PerformanceSwitchTest, SwitchesItsObjectOffWhateverItsSetting) {
  for (game::PerformanceType type : {game::PerformanceType::Low, game::PerformanceType::Medium, game::PerformanceType::High}) {
    // Declared outside the construction scope because the switch is read only after that scope has
    // closed.
    GameObject* object = nullptr;
    {
      engine::Engine::Construction build(Host());
      object = GameObject::Create("Effect");
      object->AddComponent<game::PerformanceSwitch>()->minimumPerformanceSupporting = type;
    }
    EXPECT_FALSE(object->ActiveSelf());
  }
}

}  // namespace
