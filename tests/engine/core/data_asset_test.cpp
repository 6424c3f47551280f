/*
 * Checks that registering a data asset runs its enable hook, that a later enable runs it again,
 * and that plain shared values can be registered beside such assets.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.hpp"
#include "support/scene_fixture.hpp"

namespace {

class CountingAsset final : public engine::DataAsset {
 public:
  using engine::DataAsset::DataAsset;
  // Counts the hook's runs, so a test can tell a repeated enable from a single one.
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
};

using DataAssetTest = testing_support::SceneFixture;

TEST_F(DataAssetTest, EnablesOnRegistrationAndOnEveryLaterEnable) {
  auto asset = std::make_shared<CountingAsset>("Reward");
  Host().GetResources().RegisterAsset("Assets/Reward", asset);
  EXPECT_EQ(asset->enables, 1);
  EXPECT_EQ(Host().GetResources().Load<CountingAsset>("Assets/Reward"), asset.get());
  EXPECT_EQ(asset->Name(), "Reward");

  // The hook has no once-only guard, so state it loads is read afresh each time.
  asset->Enable();  // the next launch
  EXPECT_EQ(asset->enables, 2);

  // A plain shared value is not a data asset and has no hook.
  Host().GetResources().RegisterAsset("Text/Plain", std::make_shared<int>(3));
  EXPECT_EQ(*Host().GetResources().Load<int>("Text/Plain"), 3);
}

}  // namespace
