/*
 * Drives a snapping carousel with simulated mouse input, one frame per step, and checks where it
 * settles and which item indices it reports. The fixtures build their scenes in their
 * constructors, so each fixture test starts from a fresh component with known positions and
 * limits. Drag tests read the live offset while the button is held and the chosen item after
 * release. The height factor is checked as a plain function, and the wrap-around strip by moving
 * an object and calling its update directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "boards_fixture.hpp"
#include "src/screens/scrollers/clipping_controller.hpp"
#include "src/screens/scrollers/scroller.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"

namespace {

// A horizontal carousel of three items 7 apart (0, -7, -14) driven by mouse button 0; without a
// camera a pixel is a world unit.
class Carousel : public boards_testing::BoardsFixture {
 protected:
  // The count, limits and listener are set before the Step, so the component's first frame already
  // sees them.
  Carousel() {
    Host().GetInput().SetScreenSize(1000, 1000);
    carousel = engine::GameObject::Create("Carousel")->AddComponent<game::Scroller>();
    carousel->itemsCount = 3;
    carousel->minPosition = -14.0f;
    carousel->maxPosition = 0.0f;
    carousel->OnItemSelected.Add([this](int index) { selected.push_back(index); });
    Step();
  }
  // Each call is one frame with the button held, so a second call without a Release continues the
  // same drag.
  void Press(float x, float y = 500.0f) {
    Host().GetInput().SetMousePosition({x, y, 0.0f});
    Host().GetInput().SetMouseButton(0, true);
    Step();
  }
  void Release() {
    Host().GetInput().SetMouseButton(0, false);
    Step();
  }
  [[nodiscard]] float HelperX() const { return carousel->positionHelper.x; }

  game::Scroller* carousel = nullptr;
  std::vector<int> selected;
};

TEST_F(Carousel, ASlowDragSnapsToTheNearestItem) {
  EXPECT_EQ(carousel->pozycje, (std::vector<float>{0.0f, -7.0f, -14.0f}));
  Press(500.0f);
  // Ten frames per pixel keep the drag slow. It ends at -9, which is 2 from item 1 (-7) and 5 from
  // item 2 (-14), so release snaps to item 1.
  for (int px = 1; px <= 9; ++px) {
    Press(500.0f - static_cast<float>(px));
    Step(9);  // holding still: slow
  }
  EXPECT_EQ(HelperX(), -9.0f);
  Release();
  EXPECT_EQ(HelperX(), -7.0f);
  EXPECT_EQ(selected, (std::vector<int>{1}));
}

TEST_F(Carousel, AQuickFlickEndingOnTheStartingItemStepsOneItem) {
  struct Row {
    const char* name;
    int start;
    float dx;  // pixels over two frames
    int target;
  };
  const Row rows[] = {
      {"right from the middle: previous", 1, 2.0f, 0},
      {"left from the middle: next", 1, -2.0f, 2},
      {"right from the first: none", 0, 2.0f, 0},
      {"left from the last: none", 2, -2.0f, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    carousel->SetSliderPosImmediately(row.start);
    // Cleared after positioning, so only selections made by the drag are checked.
    selected.clear();
    Press(500.0f);
    Press(500.0f + row.dx / 2.0f);
    // From item 1 at -7, two pixels right end at -5, still nearest to item 1; only the flick rule
    // can give item 0.
    Press(500.0f + row.dx);
    Release();
    EXPECT_EQ(carousel->GetTargetIndex(), row.target);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), row.target);
  }
}

TEST_F(Carousel, AtTimeScaleZeroAnyMoveCountsAsAFlick) {
  carousel->SetSliderPosImmediately(1);
  engine::Time::SetTimeScale(0.0f);
  Press(500.0f);
  Press(500.5f);
  Release();
  EXPECT_EQ(carousel->GetTargetIndex(), 0);  // its duration is 0: an infinite speed
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(Carousel, HoldingOutsideTheBandKeepsMovingByTheLastDelta) {
  Press(500.0f);
  Press(497.0f);
  const float before = HelperX();
  // The pointer is above the 1000-pixel screen and no longer moves in x, yet the last delta of -3
  // is applied each frame: -3, -6, -9, -12, then held at -14.
  Press(497.0f, 1200.0f);  // outside the band, still held
  Step(10);
  EXPECT_EQ(HelperX(), -14.0f);  // clamped at the limit
  EXPECT_LT(HelperX(), before);
}

TEST_F(Carousel, SteppingLeftAtTheFirstItemStaysAndStillSelects) {
  carousel->MoveLeft();
  EXPECT_EQ(selected, (std::vector<int>{0}));
  // A step count beyond the end stops at the last index, 2.
  carousel->MoveSlider(5);
  EXPECT_EQ(carousel->GetTargetIndex(), 2);
}

TEST_F(Carousel, ItemsAboveTheLimitAreClampedWithAWarning) {
  auto* other = engine::GameObject::Create("Other")->AddComponent<game::Scroller>();
  other->itemsCount = 3;
  other->itemsDeltaPosition = 7.0f;
  other->maxPosition = 10.0f;
  Step();
  // The third item would be at 2 x 7 = 14, above the maximum of 10, so it is placed at 10.
  EXPECT_EQ(other->pozycje, (std::vector<float>{0.0f, 7.0f, 10.0f}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Warning: pozycje[i] = maxPosition;"));
}

TEST(ClippingController, SquashesByTheDistanceFromTheCentreLine) {
  struct Row {
    float y;
    float factor;
  };
  // Full height up to 17 from the centre, then 0.2 less per unit down to 0 at 22. The sign is
  // ignored: -20 is 3 past 17, giving 1 - 0.6 = 0.4.
  for (const Row row : {Row{17.0f, 1.0f}, Row{18.0f, 0.8f}, Row{-20.0f, 0.4f}, Row{22.0f, 0.0f}, Row{40.0f, 0.0f}}) {
    SCOPED_TRACE(row.y);
    EXPECT_NEAR(game::ClippingController::HeightFactor(row.y), row.factor, 1e-5f);
  }
}

// A wrap-around strip of three objects 2 apart (0, 2, 4) with limit points at -1 and 7.
class Strip : public boards_testing::BoardsFixture {
 protected:
  Strip() {
    // Held until the constructor ends, so the objects, list and limits are all in place by then;
    // the test reads the computed spacing without a Step.
    engine::Engine::Construction scene(Host());
    engine::GameObject* object = engine::GameObject::Create("Strip");
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* item = engine::GameObject::Create("Item", &object->GetTransform());
      item->GetTransform().SetLocalPosition({2.0f * static_cast<float>(i), 0.0f, 0.0f});
      items.push_back(&item->GetTransform());
    }
    slider = object->AddComponent<game::ScrollerHorizontal>();
    slider->isCarousel = true;
    for (engine::Transform* item : items) slider->carouselObjects.emplace_back(item);
    engine::GameObject* left = engine::GameObject::Create("Left");
    left->GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    engine::GameObject* right = engine::GameObject::Create("Right");
    right->GetTransform().SetPosition({7.0f, 0.0f, 0.0f});
    slider->leftLimitPoint = &left->GetTransform();
    slider->rightLimitPoint = &right->GetTransform();
  }
  game::ScrollerHorizontal* slider = nullptr;
  std::vector<engine::Transform*> items;
};

TEST_F(Strip, AnObjectPastTheLeftLimitMovesOneSpacingRightOfTheRightmost) {
  EXPECT_EQ(slider->spaceBetweenCarouselObjects, 2.0f);
  // Beyond the left limit of -1. The rightmost object is at 4, so this one goes to 4 + 2 = 6, and
  // the next free place becomes 8.
  items[0]->SetLocalPosition({-1.5f, 0.0f, 0.0f});
  slider->UpdateCarouseleObjects();
  EXPECT_EQ(items[0]->LocalPosition().x, 6.0f);
  EXPECT_EQ(slider->lastRightPosition.x, 8.0f);
  slider->HideScroller();
  EXPECT_TRUE(slider->fStop);
  EXPECT_EQ(items[0]->LocalPosition().x, 0.0f);  // the carousel is reset
}

}  // namespace
