/*
 * Tests a list that slides page by page under a finger, together with the parts that fill it or
 * follow it, and a bar made of segments. Drags come in as touch input and move the list's parent
 * transform; focus and move events then tell the dots and the layer switching which page is
 * current. The bar is tested by setting values and through a held button. Objects with fields to
 * fill in are built inside a Construction scope, so that the values are there before the
 * components start to work.
 */
#include <gtest/gtest.h>

#include "src/touchui/element_indicator.hpp"
#include "src/touchui/elements_bar.hpp"
#include "src/touchui/list_manager.hpp"
#include "src/touchui/slide_list.hpp"
#include "touchui/touchui_fixture.hpp"

namespace {

using game::SlideList;

class SlideListTest : public touchui_testing::TouchUiFixture {
 protected:
  SlideListTest() { camera->GetGameObject().SetTag("MainCamera"); }

  // A horizontal list of 2 x 2 pages at the origin, touchable over one page.
  SlideList* MakeList(game::Direction direction = game::Direction::Decreasing, game::Alignment alignment = game::Alignment::Horizontal) {
    engine::GameObject* object = nullptr;
    SlideList* list = nullptr;
    {
      engine::Engine::Construction scene(Host());
      object = engine::GameObject::Create("List");
      object->AddComponent<engine::BoxCollider>();
      object->AddComponent<game::ObserverCollider>();
      list = object->AddComponent<SlideList>();
      list->direction = direction;
      list->alignment = alignment;
    }
    // The visible area is also the page pitch: page k lies 2 * k units from page 0.
    list->SetVisibleArea({2, 2});
    return list;
  }
  static void AddPages(SlideList& list, int count) {
    // The pages are appended to those already there, and their names start again at page0 on every
    // call.
    for (int k = 0; k < count; ++k)
      list.AddElement(*engine::GameObject::Create("page" + std::to_string(k))->AddComponent<game::ListElement>());
  }
  // Drags from the origin: one move to begin, then `steps` moves of `step` units along x, one
  // per frame of 1/60 s; then lifts the finger and lets the list rest.
  void Drag(int steps, float step) {
    Press(0, 0, 0);
    Step();
    float x = 0.01f;
    // The first move only turns the press into a drag. It is kept tiny so that nearly all of the
    // travel comes from the steps below.
    Move(0, x, 0);
    Step();
    for (int i = 0; i < steps; ++i) {
      Move(0, x += step, 0);
      Step();
    }
    Release(0);
    // One second without a finger, enough for the list to come to rest on a page.
    Step(60);
  }
};

TEST_F(SlideListTest, PageGeometryOnBothAxesAndDirections) {
  struct Case {
    game::Direction direction;
    game::Alignment alignment;
    engine::Vector3 page2;  // local position of page 2
    // The parent moves opposite to the pages, so the range has the other sign: four pages in
    // decreasing direction end at -6, which the parent reaches at +6.
    float min, max;
  } cases[] = {
      {game::Direction::Decreasing, game::Alignment::Horizontal, {-4, 0, -1}, 0, 6},
      {game::Direction::Increasing, game::Alignment::Horizontal, {4, 0, -1}, -6, 0},
      {game::Direction::Decreasing, game::Alignment::Vertical, {0, -4, -1}, 0, 6},
      {game::Direction::Increasing, game::Alignment::Vertical, {0, 4, -1}, -6, 0},
  };
  for (const Case& c : cases) {
    // The tens digit is the direction and the ones digit the alignment.
    SCOPED_TRACE(static_cast<int>(c.direction) * 10 + static_cast<int>(c.alignment));
    SlideList* list = MakeList(c.direction, c.alignment);
    AddPages(*list, 4);
    EXPECT_EQ(list->Elements()[2]->GetTransform().LocalPosition(), c.page2);
    EXPECT_EQ(list->sliderPositionMin, c.min);
    EXPECT_EQ(list->sliderPositionMax, c.max);
    std::vector<int> focus;
    list->FocusChange.Add([&](int page) { focus.push_back(page); });
    int begins = 0;
    list->BeginMove.Add([&] { ++begins; });
    list->SetCurrentElement(2, false);
    // The parent takes the negated page position with its depth cancelled: page 2 at (-4, 0, -1)
    // gives (4, 0, 0).
    EXPECT_EQ(list->Parent()->LocalPosition(), (-c.page2 + engine::Vector3{0, 0, -1}));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(focus, std::vector<int>{2});
    // Pages out of range are clamped: -3 ends on the first page and 99 on the last, page 3. The
    // comparison takes the absolute value so that either sign of the index passes.
    list->SetCurrentElement(-3, false);
    EXPECT_EQ(std::abs(list->CalculateCurrentElement()), 0);
    list->SetCurrentElement(99, false);
    EXPECT_EQ(std::abs(list->CalculateCurrentElement()), 3);
    list->SwitchToElementByOne(-1);  // from the page in focus, on both directions
    EXPECT_EQ(std::abs(list->CalculateCurrentElement()), 2);
    engine::Destroy(&list->GetGameObject());
    Step();
  }
}

TEST_F(SlideListTest, ReleasesSettleOnAPage) {
  // A slow release goes to the nearest page: 12 steps of 0.1 are 1.2 units or 0.6 pages, so page 1
  // becomes 2, while 8 steps are 0.4 pages and fall back. A flick, such as 0.6 per frame or 36
  // units per second, turns exactly one page from where the drag started. Four steps of 0.9 cover
  // 1.8 pages and would round to page 3, yet the list ends on 2.
  struct Case {
    const char* name;
    int startPage;
    int steps;
    float step;  // units per frame of 1/60 s; 0.5 is 30 units per second
    int page;
  } cases[] = {
      {"slow, 0.6 pages on", 1, 12, 0.1f, 2},
      {"slow, 0.4 pages on", 1, 8, 0.1f, 1},
      {"slow, 0.6 pages back", 1, 12, -0.1f, 0},
      {"flick on from page 2", 2, 1, 0.6f, 3},
      {"flick back from page 2", 2, 1, -0.6f, 1},
      {"flick on a long way: still one page", 1, 4, 0.9f, 2},
      {"27 units per second is no flick", 2, 1, 0.45f, 2},
      {"flick on at the last page", 4, 1, 0.6f, 4},
      {"flicked past the first page rests on it", 0, 1, -0.6f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideList* list = MakeList();
    AddPages(*list, 5);
    list->SetCurrentElement(c.startPage, false);
    Drag(c.steps, c.step);
    EXPECT_EQ(list->CalculateCurrentElement(), c.page);
    // The list may rest slightly off the page; 0.06 is 3 percent of the pitch.
    EXPECT_NEAR(list->Parent()->LocalPosition().x, 2.0f * static_cast<float>(c.page), 0.06f);
    EXPECT_FALSE(list->isMoving);
    engine::Destroy(&list->GetGameObject());
    Step();
  }
}

TEST_F(SlideListTest, ANudgeAfterAFlickDoesNotTurnAPage) {
  SlideList* list = MakeList();
  AddPages(*list, 5);
  list->SetCurrentElement(1, false);
  Drag(1, 0.6f);  // a flick: on to page 2
  ASSERT_EQ(list->CalculateCurrentElement(), 2);
  // If the speed of the earlier flick, about 36 units per second, were still stored, this release
  // would count as a flick and turn to page 3.
  Drag(0, 0.0f);  // a nudge: its one move is the drag's begin
  EXPECT_EQ(list->CalculateCurrentElement(), 2);
  EXPECT_EQ(list->fingerVelocity, 0.0f);
}

TEST_F(SlideListTest, OnePageIgnoresDragsAndAZeroTimeStepKeepsTheVelocity) {
  SlideList* list = MakeList();
  AddPages(*list, 1);
  // The finger travels 1.5 units, which is 0.75 pages and would turn the page if there were a
  // second one.
  Drag(5, 0.3f);
  EXPECT_EQ(list->Parent()->LocalPosition(), (engine::Vector3{0, 0, 0}));
  // The list now has two pages and can be dragged.
  AddPages(*list, 1);
  Press(0, 0, 0);
  Step();
  Move(0, 0.01f, 0);
  Step();
  // 0.59 units in 1/60 s are about 35 units per second.
  Move(0, 0.6f, 0);
  Step();
  const float velocity = list->fingerVelocity;
  EXPECT_GT(velocity, 30.0f);
  Move(0, 0.7f, 0);
  // The finger moved 0.1 units in no time. Dividing by that time would give an infinite speed, so
  // the previous value has to stand.
  Step(1, 0.0f);  // a frame with no real time elapsed
  EXPECT_EQ(list->fingerVelocity, velocity);
}

TEST_F(SlideListTest, FocusRepeatsWhileRestingAndTheHiderSwitchesLayers) {
  SlideList* list = MakeList();
  list->GetGameObject().SetLayer(game::Layers::GUILayer());
  auto* hider = list->GetGameObject().AddComponent<game::SlideListElementHider>();
  (void)hider;
  AddPages(*list, 3);
  int focusEvents = 0;
  list->FocusChange.Add([&](int) { ++focusEvents; });
  list->SetCurrentElement(1, false);
  Step(5);
  // One event from the jump and at least one from each of the five resting frames.
  EXPECT_GE(focusEvents, 6);
  const auto layers = [&] {
    std::string text;
    for (const auto& page : list->Elements()) text += engine::LayerMask::LayerToName(page->GetGameObject().Layer()) + " ";
    return text;
  };
  EXPECT_EQ(layers(), "GUIInvisible GUI GUIInvisible ");
  // No Step follows before the check: the pages become visible within the call, so neighbours can
  // be seen as soon as the slide starts.
  list->SetCurrentElement(2, true);  // begins a move
  EXPECT_EQ(layers(), "GUI GUI GUI ");
}

TEST_F(SlideListTest, AGridListOfTenItemsMakesThreePages) {
  SlideList* list = MakeList();
  auto* manager = engine::GameObject::Create("Manager")->AddComponent<game::GridListManager>();
  manager->list = list;
  manager->listSize = {2, 2};
  // The items are created from 9 down to 0. Finding item0 in the first slot shows that the grids
  // are not filled in order of creation.
  for (int i = 9; i >= 0; --i) {
    engine::GameObject* item = engine::GameObject::Create("item" + std::to_string(i), &manager->GetTransform());
    item->AddComponent<engine::Sprite>();
    item->AddComponent<game::BoundsObject>();
  }
  Step();
  ASSERT_EQ(list->ElementCount(), 3);
  const char* names[] = {"grid1", "grid2", "grid3"};
  // A page of 2 x 2 takes four items, so ten are split into 4 + 4 + 2.
  const std::size_t sizes[] = {4, 4, 2};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(list->Elements()[k]->GetGameObject().Name(), names[k]);
    EXPECT_EQ(manager->grids[k]->Elements().size(), sizes[k]);
  }
  EXPECT_EQ(manager->grids[0]->Elements()[0]->Name(), "item0");

  auto* small = engine::GameObject::Create("Small")->AddComponent<game::GridListManager>();
  small->list = MakeList();
  // Not even one item fits into this page, so the manager warns and adds no page at all.
  small->listSize = {0.5f, 0.5f};
  engine::GameObject::Create("item", &small->GetTransform())->AddComponent<engine::Sprite>();
  small->GetTransform().Children()[0]->GetGameObject().AddComponent<game::BoundsObject>();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "List size too small, set it bigger"));
  EXPECT_EQ(small->list->ElementCount(), 0);
}

TEST_F(SlideListTest, IndicatorDotsFollowThePages) {
  Host().GetResources().RegisterTemplate("Test/Dot", [] {
    engine::GameObject* dot = engine::GameObject::Create("Dot");
    dot->AddComponent<engine::SpriteAnimation>()->SetSize({0.4f, 0.4f});
    dot->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0};
    dot->AddComponent<game::ObserverCollider>();
    dot->AddComponent<game::Button>();
    return dot;
  });
  SlideList* list = MakeList();
  engine::GameObject* model = engine::Instantiate("Test/Dot");
  model->SetActive(false);
  game::ElementIndicator* indicator = nullptr;
  {
    engine::Engine::Construction scene(Host());
    indicator = engine::GameObject::Create("Indicator")->AddComponent<game::ElementIndicator>();
    indicator->slideList = list;
    indicator->indicatorModel = model->GetComponent<engine::SpriteAnimation>();
  }
  // The pages are added after the indicator exists, so the dots have to follow the list's changes
  // and cannot be made once at the start.
  AddPages(*list, 1);
  ASSERT_EQ(indicator->indicators.size(), 1u);
  // A single page needs no indicator, so its dot exists but stays inactive until a second page
  // arrives.
  EXPECT_FALSE(indicator->indicators[0]->GetGameObject().ActiveSelf());
  AddPages(*list, 1);
  EXPECT_TRUE(indicator->indicators[0]->GetGameObject().ActiveSelf());
  // For two pages the first dot is one pitch of 0.5 left of the origin and the second on it.
  EXPECT_FLOAT_EQ(indicator->indicators[0]->GetTransform().LocalPosition().x, -0.5f);  // -n/2 pitches
  EXPECT_FLOAT_EQ(indicator->indicators[1]->GetTransform().LocalPosition().x, 0.0f);
  list->SetCurrentElement(1, false);
  // Frame 1 marks the dot of the page in focus.
  EXPECT_EQ(indicator->indicators[1]->CurrentFrame(), 1);
  list->FocusChange.Raise(2);  // beyond the dots: ignored
  EXPECT_EQ(indicator->indicators[1]->CurrentFrame(), 1);
  list->ClearList();
  Step();
  EXPECT_TRUE(indicator->indicators.empty());
  // Clearing the list removed the old dots, so these two are new ones.
  AddPages(*list, 2);
  list->SetCurrentElement(0, false);  // no frame set on a destroyed dot
  EXPECT_EQ(indicator->indicators[0]->CurrentFrame(), 1);
}

TEST_F(SlideListTest, BarSegmentsAndRounding) {
  Host().GetResources().RegisterTemplate("Test/Segment", [] {
    engine::GameObject* segment = engine::GameObject::Create("Segment");
    segment->AddComponent<engine::Sprite>();
    return segment;
  });
  game::ElementsBar* bar = nullptr;
  {
    engine::Engine::Construction scene(Host());
    engine::GameObject* object = engine::GameObject::Create("Bar");
    bar = object->AddComponent<game::ElementsBar>();
    bar->elementCount = 10;
    // Ten segments over 10 units are 1 wide each, which puts the first centre at -5 + 0.5 = -4.5
    // and the last at 4.5.
    bar->bounds = engine::Bounds({0, 0, 0}, {10, 1, 0});
    engine::Instantiate("Test/Segment", &object->GetTransform());
  }
  Step();
  ASSERT_EQ(bar->elements.size(), 10u);  // the template is segment 0
  EXPECT_FLOAT_EQ(bar->elements[0]->GetTransform().Position().x, -4.5f);
  EXPECT_FLOAT_EQ(bar->elements[9]->GetTransform().Position().x, 4.5f);
  bar->SetValueInt(3);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bar->elements[i]->BoxRenderer().Enabled(), i < 3) << i;
  struct Case {
    float value;
    // The value is scaled by the 10 segments and rounded: 0.25 gives 2.5 and then 2, 0.75 gives
    // 7.5 and then 8, 0.125 gives 1.25 and then 1. Values outside 0 to 1 are clamped to the ends.
    int valueInt;
  } cases[] = {{0.25f, 2}, {0.75f, 8}, {0.125f, 1}, {1.5f, 10}, {-1.0f, 0}};  // halves to even
  for (const Case& c : cases) {
    bar->SetValue(c.value);
    EXPECT_EQ(bar->ValueInt(), c.valueInt) << c.value;
  }
  bar->SetValueInt(12);
  EXPECT_EQ(bar->ValueInt(), 10);
  EXPECT_EQ(bar->Value(), 1.0f);
}

TEST_F(SlideListTest, SurplusSegmentsWithNestedSpritesAreRemovedSafely) {
  game::ElementsBar* bar = nullptr;
  {
    engine::Engine::Construction scene(Host());
    engine::GameObject* object = engine::GameObject::Create("Bar");
    bar = object->AddComponent<game::ElementsBar>();
    bar->elementCount = 3;
    bar->bounds = engine::Bounds({0, 0, 0}, {4, 1, 0});
    engine::GameObject::Create("s0", &object->GetTransform())->AddComponent<engine::Sprite>();  // the template
    for (const char* name : {"s1", "s2"}) {
      engine::GameObject* segment = engine::GameObject::Create(name, &object->GetTransform());
      segment->AddComponent<engine::Sprite>();
      // The nested sprite is found as a segment of its own, although it is destroyed along with
      // its parent. Removing the surplus must therefore cope with entries that are already gone.
      engine::GameObject::Create(std::string(name) + "-glow", &segment->GetTransform())->AddComponent<engine::Sprite>();
    }
  }
  Step();  // five sprites for three: s1 and s2 go, each taking its nested sprite with it
  // Fewer than elementCount remain, since the bar is not filled up again after the removal.
  ASSERT_EQ(bar->elements.size(), 1u);
  EXPECT_EQ(bar->elements[0]->GetGameObject().Name(), "s0");
  for (const char* gone : {"s1", "s1-glow", "s2", "s2-glow"}) EXPECT_EQ(engine::GameObject::Find(gone), nullptr) << gone;
}

TEST_F(SlideListTest, AHeldSliderButtonStepsFasterAndFaster) {
  game::ElementsBar* bar = nullptr;
  game::Button* increase = nullptr;
  {
    engine::Engine::Construction scene(Host());
    engine::GameObject* object = engine::GameObject::Create("Slider");
    bar = object->AddComponent<game::ElementsBar>();
    // The segments are put into the bar directly. Twenty of them leave room for a one-second hold
    // without reaching the end.
    for (int i = 0; i < 20; ++i)
      bar->elements.emplace_back(engine::GameObject::Create("s", &object->GetTransform())->AddComponent<engine::Sprite>());
    auto* slider = object->AddComponent<game::ElementsBarSlider>();
    increase = Target("plus", 0, 0)->GetGameObject().AddComponent<game::Button>();
    increase->buttonActionType = game::ButtonActionType::Hold;
    auto* decrease = Target("minus", 2, 0)->GetGameObject().AddComponent<game::Button>();
    decrease->buttonActionType = game::ButtonActionType::Hold;
    // The button that raises the value comes first, then the one that lowers it.
    slider->buttons = {increase, decrease};
  }
  Step();
  Press(0, 0, 0);
  std::vector<float> steps;
  int last = bar->ValueInt();
  float pressed = -1.0f;
  for (int frame = 0; frame < 500; ++frame) {  // one second in steps of 2 ms
    Step(1, 0.002f);
    // The clock starts after the first frame, the one that handles the press, so a change in that
    // frame is recorded at 0.
    if (pressed < 0.0f) pressed = engine::Time::RealtimeSinceStartup();
    if (bar->ValueInt() != last) steps.push_back(engine::Time::RealtimeSinceStartup() - pressed);
    last = bar->ValueInt();
  }
  // The gaps between the changes are 0.45, 0.225, 0.115 and 0.10 s: the wait halves at first and
  // then shrinks more slowly.
  const float expected[] = {0.0f, 0.45f, 0.675f, 0.79f, 0.89f};
  ASSERT_GE(steps.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(steps[i], expected[i], 0.015f) << i;
  // Another gap of about 0.10 s puts the sixth change near 0.99 s, so close to the end of the hold
  // that both counts are accepted.
  EXPECT_TRUE(bar->ValueInt() == 5 || bar->ValueInt() == 6) << bar->ValueInt();  // a one-second hold
  Release(0);
  // These 0.3 s are longer than the last repeat gaps, so a repeat still running after the release
  // would change the value.
  Step(30, 0.01f);
  EXPECT_EQ(bar->ValueInt(), last);
}

}  // namespace
