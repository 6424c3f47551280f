#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "src/screens/loading_animation.hpp"
#include "support/scene_fixture.hpp"

namespace {

class LoadingCover : public testing_support::SceneFixture {
 protected:
  game::LoadingAnimation& Cover() {
    if (!cover_) cover_ = engine::GameObject::Create("LoadingAnimation")->AddComponent<game::LoadingAnimation>();
    return *cover_;
  }
  game::LoadingAnimation* cover_ = nullptr;
};

TEST_F(LoadingCover, WithTheAnimationOnItFadesInBySteps) {
  engine::Settings::SetInt("LoadingAnimation", 1);
  Cover().HideBlack();
  Step(25);
  EXPECT_EQ(Cover().Alpha(), 0.0f);
  EXPECT_FALSE(Cover().BlocksTouches());
  Cover().ShowBlack();
  EXPECT_TRUE(Cover().BlocksTouches());
  EXPECT_FALSE(Cover().canDoAction);
  Step(10);
  EXPECT_FALSE(Cover().canDoAction);
  EXPECT_GT(Cover().Alpha(), 0.0f);
  Step(15);
  EXPECT_FLOAT_EQ(Cover().Alpha(), 1.0f);
  EXPECT_TRUE(Cover().canDoAction);
}

TEST_F(LoadingCover, WithTheAnimationOffItActsAtOnce) {
  Cover().ShowBlack();
  EXPECT_TRUE(Cover().canDoAction);
  Cover().HideBlack();
  EXPECT_EQ(Cover().Alpha(), 0.0f);
}

TEST_F(LoadingCover, AMissingCoverIsLogged) {
  EXPECT_EQ(game::LoadingAnimation::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadingAnimation not found!"));
}

}  // namespace
