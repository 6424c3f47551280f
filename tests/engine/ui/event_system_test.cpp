#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;

// A 1080 x 1920 screen with one canvas; elements are placed by their pixel rectangles.
class EventSystemTest : public testing_support::SceneFixture {
 protected:
  EventSystemTest() {
    canvas_ = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    GameObject* dispatcher = GameObject::Create("Event System");
    dispatcher->AddComponent<engine::EventSystem>();
    dispatcher->AddComponent<engine::StandaloneInputModule>();
  }

  // An element with an image covering (x0, y0)..(x1, y1) on the screen, under `parent`.
  GameObject* Element(const std::string& name, GameObject* parent, float x0, float y0, float x1, float y1) {
    GameObject* object = GameObject::Create(name, &(parent ? parent : &canvas_->GetGameObject())->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Anchored at the parent rectangle's bottom left.
    rect->SetAnchors(Vector2::Zero());
    rect->SetPivot(Vector2::Zero());
    rect->SetAnchoredPosition({x0, y0});
    rect->SetSizeDelta({x1 - x0, y1 - y0});
    object->AddComponent<engine::Image>();
    return object;
  }

  engine::Button* ButtonElement(const std::string& name, GameObject* parent, float x0, float y0, float x1, float y1) {
    auto* button = Element(name, parent, x0, y0, x1, y1)->AddComponent<engine::Button>();
    button->onClick.Add([this, name] { clicks_.push_back(name); });
    return button;
  }

  // Feeds one phase of finger `finger` at `at` and steps a frame.
  void Touch(engine::TouchPhase phase, Vector2 at, int finger = 0) {
    engine::InputState& input = Host().GetInput();
    switch (phase) {
      case engine::TouchPhase::Began: input.PressFinger(finger, at); break;
      case engine::TouchPhase::Canceled:
        input.MoveFinger(finger, at);
        input.CancelFinger(finger);
        break;
      case engine::TouchPhase::Ended:
        input.MoveFinger(finger, at);
        input.ReleaseFinger(finger);
        break;
      default: input.MoveFinger(finger, at); break;
    }
    Step();
  }
  void Tap(Vector2 at) {
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Ended, at);
  }

  engine::Canvas* canvas_ = nullptr;
  std::vector<std::string> clicks_;
};

TEST_F(EventSystemTest, TheLastDrawnTargetUnderThePointTakesTheHit) {
  GameObject* back = Element("Back", nullptr, 0, 0, 1080, 1920);
  GameObject* panel = Element("Panel", nullptr, 100, 100, 500, 500);
  GameObject* inner = Element("Inner", panel, 100, 100, 200, 200);  // (200, 200)..(300, 300): inside its parent
  GameObject* later = Element("Later", nullptr, 250, 250, 400, 400);
  const struct {
    Vector2 point;
    GameObject* hit;
  } cases[] = {
      {{50, 50}, back},     // only the background
      {{150, 150}, panel},  // the panel is drawn after the background
      {{210, 210}, inner},  // a child is drawn after its parent
      {{260, 260}, later},  // a later sibling tree is drawn after the whole earlier one
      {{500, 500}, panel},  // edges belong to the rectangle
      {{2000, 50}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(engine::EventSystem::RaycastTarget(c.point), c.hit);
  }
  // Not a target: a switched-off object, an image that is off or not a raycast target.
  later->SetActive(false);
  inner->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(engine::EventSystem::RaycastTarget({260, 260}), panel);
  panel->GetComponent<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::RaycastTarget({260, 260}), back);
  // A later canvas with a higher sorting order is drawn over this one.
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<engine::Canvas>()->sortingOrder = 1;
  GameObject* cover = Element("Cover", overlay, 0, 0, 1080, 1920);
  canvas_->sortingOrder = 2;
  EXPECT_EQ(engine::EventSystem::RaycastTarget({50, 50}), back);
  canvas_->SetEnabled(false);
  canvas_->SetEnabled(true);  // re-sorted on enable
  EXPECT_EQ(engine::EventSystem::RaycastTarget({50, 50}), back);
  canvas_->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::RaycastTarget({50, 50}), cover);
}

TEST_F(EventSystemTest, AnchorsPivotAndScalePlaceTheRectangle) {
  GameObject* frame = Element("Frame", nullptr, 100, 100, 500, 300);
  GameObject* child = GameObject::Create("Child", &frame->GetTransform());
  auto* rect = child->AddComponent<engine::RectTransform>();
  // Stretched over the frame's right half, 20 px in from every side of that half.
  rect->SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
  rect->SetSizeDelta({-40, -40});
  const engine::ScreenRect placed = engine::ScreenRectOf(*rect);
  EXPECT_EQ(placed.min, Vector2(320, 120));
  EXPECT_EQ(placed.max, Vector2(480, 280));
  child->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});  // about the centre pivot
  EXPECT_EQ(engine::ScreenRectOf(*rect).min, Vector2(360, 160));
  EXPECT_EQ(engine::ScreenRectOf(*rect).Center(), Vector2(400, 200));
}

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
  engine::Button* play = ButtonElement("Play", nullptr, 100, 100, 300, 200);
  ButtonElement("Menu", nullptr, 100, 300, 300, 400);
  Tap({200, 150});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Play"});
  // Pressed on Play, lifted over Menu or over nothing: no click.
  Touch(engine::TouchPhase::Began, {200, 150});
  EXPECT_EQ(engine::GameObject::Find("Event System")->GetComponent<engine::StandaloneInputModule>()->Pressed(0), play);
  Touch(engine::TouchPhase::Ended, {200, 350});
  Touch(engine::TouchPhase::Began, {200, 150});
  Touch(engine::TouchPhase::Ended, {900, 900});
  // Pressed on nothing, lifted over Play; and a cancelled touch.
  Touch(engine::TouchPhase::Began, {900, 900});
  Touch(engine::TouchPhase::Ended, {200, 150});
  Touch(engine::TouchPhase::Began, {200, 150});
  Touch(engine::TouchPhase::Canceled, {200, 150});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Play"});
  // A finger moving while held still clicks where it is lifted.
  Touch(engine::TouchPhase::Began, {200, 150});
  Touch(engine::TouchPhase::Moved, {250, 160});
  Touch(engine::TouchPhase::Ended, {250, 160});
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Play", "Play"}));
  // Not interactable: the button keeps the hit but gives no click.
  play->interactable = false;
  Tap({200, 150});
  EXPECT_EQ(clicks_.size(), 2u);
  EXPECT_EQ(engine::EventSystem::ButtonAt({200, 150}), play);
}

TEST_F(EventSystemTest, FadingGroupsHideOrDisableTheirButtons) {
  ButtonElement("Under", nullptr, 0, 0, 1080, 1920);
  GameObject* panel = Element("Panel", nullptr, 0, 0, 1080, 1920);
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  ButtonElement("Collect", panel, 400, 400, 600, 500);
  // A shown panel covers the button beneath it.
  Tap({100, 100});
  Tap({500, 450});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Collect"});
  // Not interactable: the panel still covers, its button gives no click.
  group->interactable = false;
  Tap({500, 450});
  Tap({100, 100});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Collect"});
  // Not blocking: the whole panel is out of the hit test, the button beneath takes the tap.
  group->interactable = true;
  group->blocksRaycasts = false;
  Tap({500, 450});
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Collect", "Under"}));
}

TEST_F(EventSystemTest, OnlyTheCurrentDispatcherWorksAndEachFingerKeepsItsPress) {
  GameObject* second = GameObject::Create("Second Event System");
  second->AddComponent<engine::EventSystem>();
  second->AddComponent<engine::StandaloneInputModule>();
  ButtonElement("A", nullptr, 0, 0, 100, 100);
  ButtonElement("B", nullptr, 200, 0, 300, 100);
  // Two fingers at once: each clicks its own button, once (not once per dispatcher).
  engine::InputState& input = Host().GetInput();
  input.PressFinger(2, {250, 50});
  input.PressFinger(1, {50, 50});
  Step();
  input.ReleaseFinger(1);
  input.ReleaseFinger(2);
  Step();
  // Touches report in the order the fingers went down.
  EXPECT_EQ(clicks_, (std::vector<std::string>{"B", "A"}));
}

// Records each begin-drag it is told of.
class DragProbe : public engine::Component, public engine::IBeginDragHandler {
 public:
  void OnBeginDrag(const engine::PointerEventData& data) override { drags.push_back(data); }
  std::vector<engine::PointerEventData> drags;
};

TEST_F(EventSystemTest, AHeldFingerBeginsOneDragOnceItMovesTheThreshold) {
  GameObject* list = Element("List", nullptr, 0, 0, 1080, 800);
  auto* probe = list->AddComponent<DragProbe>();
  ButtonElement("Item", list, 100, 100, 300, 200);
  // Moves under the threshold begin nothing; the move that reaches it tells the handler above
  // the item once, with that move's delta; later moves of the same press tell nothing more.
  Touch(engine::TouchPhase::Began, {200, 150});
  Touch(engine::TouchPhase::Moved, {205, 150});
  EXPECT_TRUE(probe->drags.empty());
  Touch(engine::TouchPhase::Moved, {212, 150});
  ASSERT_EQ(probe->drags.size(), 1u);
  EXPECT_FLOAT_EQ(probe->drags[0].position.x, 212.0f);
  EXPECT_FLOAT_EQ(probe->drags[0].delta.x, 7.0f);
  EXPECT_EQ(probe->drags[0].pointerId, 0);
  Touch(engine::TouchPhase::Moved, {400, 150});
  Touch(engine::TouchPhase::Ended, {400, 150});
  EXPECT_EQ(probe->drags.size(), 1u);
  // A new press drags again; one that went down outside the handler's object never does.
  Touch(engine::TouchPhase::Began, {500, 500});
  Touch(engine::TouchPhase::Moved, {500, 600});
  Touch(engine::TouchPhase::Ended, {500, 600});
  EXPECT_EQ(probe->drags.size(), 2u);
  Touch(engine::TouchPhase::Began, {500, 1500});
  Touch(engine::TouchPhase::Moved, {500, 700});
  Touch(engine::TouchPhase::Ended, {500, 700});
  EXPECT_EQ(probe->drags.size(), 2u);
  EXPECT_TRUE(clicks_.empty());
}

// Records each pointer-down it is told of.
class DownProbe : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& data) override { downs.push_back(data); }
  std::vector<engine::PointerEventData> downs;
};

TEST_F(EventSystemTest, AFingerGoingDownTellsTheNearestPointerDownHandlerOnOrAboveTheHit) {
  GameObject* panel = Element("Panel", nullptr, 0, 0, 1080, 800);
  auto* outer = panel->AddComponent<DownProbe>();
  GameObject* display = Element("Display", panel, 100, 100, 600, 400);
  auto* inner = display->AddComponent<DownProbe>();
  Element("Needle", display, 200, 200, 300, 300);
  // On the needle (no handler of its own): its display is told once, as the finger goes down;
  // the handler above the display is not.
  Touch(engine::TouchPhase::Began, {250, 250}, 3);
  ASSERT_EQ(inner->downs.size(), 1u);
  EXPECT_FLOAT_EQ(inner->downs[0].position.x, 250.0f);
  EXPECT_EQ(inner->downs[0].pointerId, 3);
  Touch(engine::TouchPhase::Moved, {260, 250}, 3);
  Touch(engine::TouchPhase::Ended, {260, 250}, 3);
  EXPECT_EQ(inner->downs.size(), 1u);
  EXPECT_TRUE(outer->downs.empty());
  // Beside the display the panel's handler is told; off every target nobody is.
  Tap({800, 700});
  EXPECT_EQ(outer->downs.size(), 1u);
  Tap({800, 1500});
  EXPECT_EQ(outer->downs.size(), 1u);
  EXPECT_EQ(inner->downs.size(), 1u);
}

}  // namespace
