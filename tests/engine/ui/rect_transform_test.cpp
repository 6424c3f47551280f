/*
 * Checks how anchors, pivot, anchored position and size delta become a local position and a size,
 * and how a direct move is read back. A child's results depend on its parent's rectangle, so the
 * layout test works from that rectangle's edges. The other test follows a rectangle without a
 * parent into world space.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/ui.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectTransformTest : public testing_support::SceneFixture {
 protected:
  static RectTransform* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    return object->AddComponent<RectTransform>();
  }
};

TEST_F(RectTransformTest, AnchorsPlaceTheTransform) {
  RectTransform* root = Make("canvas");
  root->SetSizeDelta({400, 200});  // pivot in the middle: the rect spans -200..200, -100..100
  RectTransform* child = Make("child", &root->GetGameObject());
  child->SetSizeDelta({40, 20});
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, anchored;
    Vector3 local;
    Vector2 size;
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {10, 5, 0}, {40, 20}},
      {{0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {-200, 100, 0}, {40, 20}},     // top-left corner
      {{1, 0}, {1, 0}, {0, 0}, {-5, 5}, {195, -95, 0}, {40, 20}},           // bottom-right
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0, 0}, {440, 220}},        // stretched
      {{0, 0}, {1, 0}, {0, 0}, {3, 0}, {-197, -100, 0}, {440, 20}},          // stretched along x
  };
  // The pivot picks a point between the anchors, and the anchored position is added to it; the
  // size is the anchor span plus the size delta. In the last row x is -200 + 3 = -197, and the
  // width is 400 + 40 = 440.
  for (const Case& c : cases) {
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetAnchoredPosition(c.anchored);
    EXPECT_EQ(child->GetTransform().LocalPosition(), c.local);
    EXPECT_EQ(child->Size(), c.size);
    EXPECT_EQ(child->AnchoredPosition(), c.anchored);
  }
  // A parent's new size moves the children anchored to its edges, keeping their positions.
  root->SetSizeDelta({800, 200});
  // The last row's settings still hold: the left edge is now at -400, so x is -400 + 3 = -397.
  EXPECT_EQ(child->GetTransform().LocalPosition(), (Vector3{-397, -100, 0}));
  // Moving the transform directly moves the anchored position.
  child->GetTransform().SetLocalPosition({-390, -90, 4});
  // Measured from the parent's bottom left corner: -390 + 400 = 10 and -90 + 100 = 10.
  EXPECT_EQ(child->AnchoredPosition(), (Vector2{10, 10}));
  engine::ForceUpdateCanvases();
  EXPECT_EQ(child->GetTransform().LocalPosition(), (Vector3{-390, -90, 4}));
  EXPECT_EQ(engine::CanvasUpdateCount(), 1);
}

TEST_F(RectTransformTest, WorldCornersFollowPivotAndTransform) {
  RectTransform* rect = Make("panel");
  rect->SetSizeDelta({4, 2});
  rect->SetPivot({0, 0});
  rect->GetTransform().SetPosition({10, 0, 5});
  rect->GetTransform().SetLocalScale({2, 1, 1});
  std::array<Vector3, 4> corners;
  rect->GetWorldCorners(corners);
  // The order is bottom left, top left, top right, bottom right. The x scale doubles the width of
  // 4, so the right side is at 10 + 8 = 18.
  EXPECT_EQ(corners[0], (Vector3{10, 0, 5}));
  EXPECT_EQ(corners[1], (Vector3{10, 2, 5}));
  EXPECT_EQ(corners[2], (Vector3{18, 2, 5}));
  EXPECT_EQ(corners[3], (Vector3{18, 0, 5}));
}

}  // namespace
