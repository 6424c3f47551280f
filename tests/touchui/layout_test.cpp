/*
 * Compares the positions, sizes and scales that the layout components produce with values worked
 * out by hand from the camera, the screen and the item sizes. Grids are driven by direct calls.
 * Components that fit themselves to the screen get their fields inside a Construction scope and do
 * their work by the following Step. The snapping tests build a scroll view of five children and
 * watch where its content panel comes to rest.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.hpp"
#include "src/touchui/cornered_element.hpp"
#include "src/touchui/grid.hpp"
#include "src/touchui/screen_stretchers.hpp"
#include "src/touchui/scroll_rect_snapping.hpp"
#include "touchui/touchui_fixture.hpp"

namespace {

using engine::Vector3;

class LayoutTest : public touchui_testing::TouchUiFixture {
 protected:
  // The grid reads an item's offset from its BoundsObject; without one the item is placed by its
  // pivot.
  static engine::GameObject* Item(const std::string& name, engine::Vector2 size, bool withBounds = true) {
    engine::GameObject* item = engine::GameObject::Create(name);
    item->AddComponent<engine::Sprite>()->SetSize(size);
    if (withBounds) item->AddComponent<game::BoundsObject>();
    return item;
  }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(LayoutTest, GridSlotsAndReadingOrder) {
  auto* grid = engine::GameObject::Create("grid")->AddComponent<game::Grid>();
  grid->SetSize({10, 4});
  grid->SetGridCellSize(engine::Bounds({}, {3, 1.5f, 0}));
  // A 3 x 1.5 cell fits 10 / 3 = 3 times across and 4 / 1.5 = 2 times down, with fractions
  // dropped. The leftover room then widens the cells.
  EXPECT_EQ(grid->Columns(), 3);
  EXPECT_EQ(grid->Rows(), 2);
  ExpectNear(grid->Slot(0, 0), {-5 + 10.0f / 6.0f, 2 - 1, -0.1f});  // cells widened to 3.333 x 2
  std::vector<engine::GameObject*> items;
  for (int i = 0; i < 7; ++i) {
    items.push_back(Item("item" + std::to_string(i), {3, 1.5f}));
    // AddElement also returns true for the seventh item, so its result does not tell whether the
    // item got a slot.
    EXPECT_TRUE(grid->AddElement(*items.back()));
  }
  // Slots fill row by row: item 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, whose centre is x = -5
  // + 1.5 * 3.333 = 0 and y = 2 - 1.5 * 2 = -1.
  EXPECT_EQ(grid->GetGridCoordinates(4), (std::pair<int, int>{1, 1}));
  ExpectNear(items[4]->GetTransform().Position(), {0, -1, -0.1f});
  EXPECT_EQ(grid->Elements().size(), 6u);  // the seventh finds no slot
  EXPECT_EQ(items[6]->GetTransform().Parent(), nullptr);

  // An item without a bounds holder takes offset 0; one whose box is off its pivot keeps it.
  auto* second = engine::GameObject::Create("grid2")->AddComponent<game::Grid>();
  second->SetSize({10, 4});
  second->SetGridCellSize(engine::Bounds({}, {3, 1.5f, 0}));
  engine::GameObject* bare = Item("bare", {3, 1.5f}, false);
  second->AddElement(*bare);
  ExpectNear(bare->GetTransform().Position(), second->Slot(0, 0));
  engine::GameObject* shifted = Item("shifted", {3, 1.5f});
  // The box centre lies 0.5 to the right of the pivot, so the offset is the opposite, -0.5, which
  // brings the box and not the pivot onto the slot.
  shifted->GetComponent<engine::Renderer>()->SetLocalBounds(engine::Bounds({0.5f, 0, 0}, {3, 1.5f, 0}));
  EXPECT_EQ(shifted->GetComponent<game::BoundsObject>()->TransformOffset(), (Vector3{-0.5f, 0, 0}));
}

TEST_F(LayoutTest, AGridWithAFlatCellHasNoSlots) {
  auto* grid = engine::GameObject::Create("grid")->AddComponent<game::Grid>();
  grid->SetSize({10, 4});
  grid->SetGridCellSize(engine::Bounds({1, 1, 0}, {0, 1.5f, 0}));  // not the empty box, but no width
  EXPECT_EQ(grid->GridCapacity(), 0);
  grid->SetGridCellSize(engine::Bounds({}, {11, 1, 0}));  // no room for a column
  EXPECT_EQ(grid->GridCapacity(), 0);
  // With a capacity of 0 the call still returns true, but nothing is stored.
  EXPECT_TRUE(grid->AddElement(*Item("item", {1, 1})));
  EXPECT_TRUE(grid->Elements().empty());
}

TEST_F(LayoutTest, ATinyCellKeepsOnlyTheWholeRowsWithinTheSlotCap) {
  auto* grid = engine::GameObject::Create("grid")->AddComponent<game::Grid>();
  grid->SetSize({10, 10});
  // The sizes are 1/128 and 1/16384, powers of two that floats hold exactly, so the divisions give
  // whole counts without rounding noise.
  grid->SetGridCellSize(engine::Bounds({}, {0.0078125f, 0.00006103515625f, 0}));  // 1280 x 163840 cells asked for
  EXPECT_EQ(grid->Columns(), 1280);
  EXPECT_EQ(grid->Rows(), game::Grid::kMaxSlots / 1280);  // 78 whole rows
  EXPECT_EQ(grid->GridCapacity(), 1280 * 78);
  // The row count is capped before the cells are widened, so a row is 0.0001 high. Cutting the
  // rows to 78 does not widen them again: they take up only the top 0.0078 of the grid. In x the
  // last centre is half a cell, 1/256, from the right edge.
  ExpectNear(grid->Slot(1279, 77), {5.0f - 0.00390625f, 5.0f - 77.5f * 0.0001f, -0.1f});
  EXPECT_EQ(grid->Slot(0, 78), Vector3::Zero());  // past the kept rows

  // Each axis asks for about 10 / 1e-7 = 100 million cells and is capped at kMaxSlots. The columns
  // are kept, which leaves room for a single row.
  grid->SetGridCellSize(engine::Bounds({}, {1e-7f, 1e-7f, 0}));  // the product of two capped axes
  EXPECT_EQ(grid->Columns(), game::Grid::kMaxSlots);
  EXPECT_EQ(grid->Rows(), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);  // reported once
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LayoutTest, CorneredElementPlacements) {
  using P = game::CorneredElement::ScreenPlacement;
  Host().GetInput().SetScreenSize(1600, 900);
  camera->GetGameObject().SetTag("MainCamera");
  camera->orthographicSize = 5.0f;
  camera->GetTransform().SetPosition({1, 2, -10});
  // Half the view is 5 * 16 / 9 = 8.889 wide. Less the margin of 0.2 and half the item's width of
  // 2, that leaves 7.689, so a right-hand item sits at 1 + 7.689 = 8.689 and a left-hand one at 1
  // - 7.689 = -6.689. In the same way y is 2 + 4.3 = 6.3 at the top and 2 - 4.3 = -2.3 at the
  // bottom.
  const float x = 1 + 5.0f * 16.0f / 9.0f - 0.2f - 1.0f;  // offsets from the camera's centre
  const float y = 2 + 5.0f - 0.2f - 0.5f;
  const float rx = 5.0f * 16.0f / 9.0f - 0.2f - 1.0f;
  const float ry = 5.0f - 0.2f - 0.5f;
  struct Case {
    P placement;
    float x, y;
  } cases[] = {
      {P::Top, 0.3f, y},       {P::Right, x, -0.4f},     {P::Bottom, 0.3f, 2 - ry}, {P::Left, 1 - rx, -0.4f},
      {P::TopLeft, 1 - rx, y}, {P::TopRight, x, y},      {P::BottomLeft, 1 - rx, 2 - ry},
      {P::BottomRight, x, 2 - ry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.placement));
    engine::GameObject* object = nullptr;
    {
      engine::Engine::Construction scene(Host());
      object = Item("pinned", {2, 1}, false);
      // Odd start values reveal an axis that should stay untouched: Top keeps x at 0.3, Right
      // keeps y at -0.4, and z stays 7 throughout.
      object->GetTransform().SetPosition({0.3f, -0.4f, 7});
      auto* pin = object->AddComponent<game::CorneredElement>();
      pin->placement = c.placement;
      pin->margin = {0.2f, 0.2f};
    }
    Step();
    ExpectNear(object->GetTransform().Position(), {c.x, c.y, 7});
    engine::Destroy(object);
    Step();
  }
}

TEST_F(LayoutTest, StretchersFitTheView) {
  // 800 x 600 screen, orthographic size 3: the view is 8 x 6.
  engine::GameObject* object = nullptr;
  {
    engine::Engine::Construction scene(Host());
    object = engine::GameObject::Create("stretched");
    object->AddComponent<engine::SlicedSprite>();
    object->AddComponent<game::StretchBorderToScreen>()->margin = {0.5f, 0.5f};
    object->AddComponent<game::StretchScaleToScreen>();
    object->AddComponent<engine::BoxCollider>();
    auto* box = object->AddComponent<game::StretchBoxColliderToScreen>();
    box->cameraTag = "GUICamera";
    // With this axis off the collider keeps its height of 1, while its width becomes the view's 8.
    box->axisY = false;
  }
  Step();
  EXPECT_EQ(object->GetComponent<engine::BoxCollider>()->size, (Vector3{8, 1, 0}));
  // The border was stretched first: (8 - 1) x 10 by (6 - 1) x 10, that is a 7 x 5 box; the scale
  // then maps that box to 8 wide and 3 (h, not 2h) high.
  EXPECT_EQ(object->GetComponent<engine::SlicedSprite>()->Dimensions(), (engine::Vector2{70, 50}));
  ExpectNear(object->GetTransform().LocalScale(), {8.0f / 7.0f, 3.0f / 5.0f, 1});

  struct Failure {
    const char* name;
    std::function<void()> arrange;
    const char* warning;
  } failures[] = {
      {"no camera", [&] { camera->GetGameObject().SetTag("Untagged"); }, "Camera is null"},
      {"perspective", [&] { camera->orthographic = false; }, "not orthographic"},
      {"zero size", [&] {}, "zero size"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    f.arrange();
    engine::GameObject* kept = nullptr;
    {
      engine::Engine::Construction scene(Host());
      kept = engine::GameObject::Create("kept");
      // The width is 0 in all three rows. The last row needs no other arrangement, and the first
      // two show that a camera problem is reported even for such a sprite.
      kept->AddComponent<engine::Sprite>()->SetSize({0, 1});
      kept->AddComponent<game::StretchScaleToScreen>();
    }
    Step();
    EXPECT_EQ(kept->GetTransform().LocalScale(), Vector3::One());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, f.warning));
    // The camera is shared by the rows, so its tag and projection are put back before the next
    // one.
    camera->GetGameObject().SetTag("GUICamera");
    camera->orthographic = true;
  }
}

class SnapTest : public touchui_testing::TouchUiFixture {
 protected:
  // A scroll view at the origin whose content holds 5 children 100 units apart downwards.
  game::ScrollRectSnapping* Make(bool horizontal, bool vertical) {
    engine::Engine::Construction scene(Host());
    engine::GameObject* view = engine::GameObject::Create("view");
    view->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 300});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    engine::GameObject* content = engine::GameObject::Create("content", &view->GetTransform());
    auto* rect = content->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 500});
    // The x of 7 is there to be noticed: a view that scrolls only vertically has to leave it
    // alone.
    rect->SetAnchoredPosition({7, 0});
    scroll->content = rect;
    for (int i = 0; i < 5; ++i) {
      auto* child = engine::GameObject::Create("item" + std::to_string(i), &content->GetTransform())
                        ->AddComponent<engine::RectTransform>();
      // The content moves opposite to the child it shows: child 3 at (30, -300) calls for content
      // at (-30, 300).
      child->SetAnchoredPosition({30, -100.0f * static_cast<float>(i)});
    }
    auto* snapping = view->AddComponent<game::ScrollRectSnapping>();
    snapping->scrollRect = scroll;
    snapping->contentPanel = rect;
    return snapping;
  }
};

TEST_F(SnapTest, AVerticalViewSnapsOnlyY) {
  game::ScrollRectSnapping* snapping = Make(false, true);
  snapping->Show(3);
  EXPECT_EQ(snapping->Content()->AnchoredPosition(), (engine::Vector2{7, 300}));
  EXPECT_GE(engine::CanvasUpdateCount(), 1);
  // Indexes wrap around the five children: 7 % 5 = 2, hence y = 200.
  snapping->Show(7);  // child 2
  EXPECT_EQ(snapping->Content()->AnchoredPosition(), (engine::Vector2{7, 200}));
  snapping->Show(-1);  // wraps to child 4
  EXPECT_EQ(snapping->Content()->AnchoredPosition(), (engine::Vector2{7, 400}));
  // Show moves the content but leaves the current index alone; ShowNext and ShowPrevious are what
  // change it.
  EXPECT_EQ(snapping->CurrentTransformIndex(), 0);
}

TEST_F(SnapTest, StepsWrapAndEaseInAboutHalfASecond) {
  game::ScrollRectSnapping* snapping = Make(true, true);
  Host().GetClock().SetTimeScale(0.0f);  // unscaled time drives the slide
  snapping->ShowPrevious();  // from 0 to the last child
  EXPECT_EQ(snapping->CurrentTransformIndex(), 4);
  // At 1/60 s per frame, 25 frames are 0.42 s and the slide still runs; ten more make 0.58 s and
  // it has ended.
  Step(25);
  EXPECT_TRUE(snapping->IsRoutineRunning("SnappingTo"));
  Step(10);
  EXPECT_FALSE(snapping->IsRoutineRunning("SnappingTo"));
  const engine::Vector2 at = snapping->Content()->AnchoredPosition();
  EXPECT_NEAR(at.x, -30.0f, 0.5f);
  EXPECT_NEAR(at.y, 400.0f, 0.5f);

  snapping->ShowNext();  // wraps to 0
  // This replaces the slide to child 0 that ShowNext has just begun. The content ends at child 2,
  // while the index stays at the 0 that ShowNext set.
  snapping->SnapTo(*snapping->Transforms()[2]);  // only this slide runs
  Step(40);
  EXPECT_NEAR(snapping->Content()->AnchoredPosition().y, 200.0f, 0.5f);
  EXPECT_EQ(snapping->CurrentTransformIndex(), 0);
}

}  // namespace
