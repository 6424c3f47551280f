#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game {

// Brings one child of a UI scroll view's content into view, at once or with a short slide eased
// on unscaled time (about half a second with `speed` 1), and steps through the children with
// wrapping at both ends.
//
// The goal anchored position puts the target on the scroll view's pivot along the axes that
// scroll; along an axis that does not scroll the content keeps its anchored position.
class ScrollRectSnapping : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> contentPanel;
  float speed = 1.0f;

  [[nodiscard]] const std::vector<engine::Ref<engine::Transform>>& Transforms() const { return transforms_; }
  [[nodiscard]] engine::RectTransform* Content() const { return contentPanel.Get(); }
  [[nodiscard]] bool horizontal() const;
  [[nodiscard]] bool vertical() const;
  [[nodiscard]] int CurrentTransformIndex() const { return currentTransformIndex_; }

  // Snaps at once to child `transformIndex` modulo the children (negative indices wrap too);
  // the stepping position stays.
  void Show(int transformIndex);
  void ShowNext();
  void ShowPrevious();
  void SnapToInstant(engine::Transform& target);
  void SnapTo(engine::Transform& target);

  void Awake() override;

 private:
  engine::Routine SnappingTo(engine::Ref<engine::Transform> target);
  [[nodiscard]] engine::Vector2 Goal(const engine::Transform& target) const;
  void Step(int by);

  std::vector<engine::Ref<engine::Transform>> transforms_;
  int currentTransformIndex_ = 0;
};

}  // namespace game
