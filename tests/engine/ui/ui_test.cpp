/*
 * Checks the starting field values of a newly added CanvasGroup and Image, and that components
 * sharing one object can be looked up by type.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.hpp"
#include "support/scene_fixture.hpp"

namespace {

class UiTest : public testing_support::SceneFixture {};

// Panels rely on a fresh fading group being opaque, interactive and catching touches.
TEST_F(UiTest, CanvasElementsStartVisibleAndTouchable) {
  engine::GameObject* panel = engine::GameObject::Create("panel");
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* image = panel->AddComponent<engine::Image>();
  panel->AddComponent<engine::RectTransform>();
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(image->color, engine::Color::White());
  EXPECT_TRUE(image->raycastTarget);
  // The lookup must give back the very instance added above, though two other components were
  // added after it.
  EXPECT_EQ(panel->GetComponent<engine::CanvasGroup>(), group);
  EXPECT_NE(panel->GetComponent<engine::RectTransform>(), nullptr);
}

}  // namespace
