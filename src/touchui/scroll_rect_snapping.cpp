/*
 * Slides a scroll view's content until a chosen child sits at the view's pivot. Awake lists the
 * children, Show and Step pick one by wrapped index, and Goal turns it into an anchored position.
 * SnapToInstant writes that position once, while SnapTo starts a routine that approaches it frame
 * by frame.
 */
#include "src/touchui/scroll_rect_snapping.hpp"

namespace game {

void ScrollRectSnapping::Awake() {
  // The list is taken here once, so children added later are not reachable by index. A destroyed
  // child keeps its place as an empty reference, and showing it does nothing.
  transforms_.clear();
  if (engine::RectTransform* content = contentPanel.Get())
    for (engine::Transform* child : content->GetTransform().Children()) transforms_.emplace_back(child);
}

bool ScrollRectSnapping::horizontal() const {
  const engine::ScrollRect* view = scrollRect.Get();
  return view && view->horizontal;
}

bool ScrollRectSnapping::vertical() const {
  const engine::ScrollRect* view = scrollRect.Get();
  return view && view->vertical;
}

engine::Vector2 ScrollRectSnapping::Goal(const engine::Transform& target) const {
  engine::RectTransform* content = contentPanel.Get();
  const engine::ScrollRect* view = scrollRect.Get();
  if (!content || !view) return {};
  const engine::Transform& space = view->GetTransform();
  const engine::Vector3 contentAt = content->GetTransform().Position();
  const engine::Vector3 targetAt = target.Position();
  // On a scrolling axis p takes the target's place, on the other the content's own. With the
  // content at 100 and the target at 400 in the view's space, delta is -300, the shift that
  // cancels the target's offset within the content. That offset does not change as both move
  // together, so the goal holds still during a slide.
  const engine::Vector3 p{horizontal() ? targetAt.x : contentAt.x, vertical() ? targetAt.y : contentAt.y, contentAt.z};
  const engine::Vector3 delta = space.InverseTransformPoint(contentAt) - space.InverseTransformPoint(p);
  const engine::Vector2 kept = content->AnchoredPosition();
  return {horizontal() ? delta.x : kept.x, vertical() ? delta.y : kept.y};
}

void ScrollRectSnapping::SnapToInstant(engine::Transform& target) {
  // Pending layout has to be applied first, or Goal would read outdated positions.
  engine::ForceUpdateCanvases();
  if (engine::RectTransform* content = contentPanel.Get()) content->SetAnchoredPosition(Goal(target));
}

void ScrollRectSnapping::SnapTo(engine::Transform& target) {
  // Ends a slide still under way, which would otherwise pull the content towards its old target.
  StopAllRoutines();
  StartRoutine("SnappingTo", SnappingTo(&target));
}

engine::Routine ScrollRectSnapping::SnappingTo(engine::Ref<engine::Transform> target) {
  engine::ForceUpdateCanvases();
  float t = 0.0f;
  do {
    t += engine::Time::UnscaledDeltaTime() * speed;
    engine::RectTransform* content = contentPanel.Get();
    engine::Transform* goal = target.Get();
    if (!content || !goal) co_return;
    // Each step starts from the current position, not from where the slide began, so a growing
    // share of the remaining gap is covered: with frames of 0.25 s at speed 1, a quarter, then
    // half, then three quarters, after which the loop ends. The references are resolved anew each
    // frame because either object may be destroyed while the routine waits.
    content->SetAnchoredPosition(engine::Vector2::Lerp(content->AnchoredPosition(), Goal(*goal), t));
    co_await engine::NextFrame{};
  } while (t <= 0.5f);
}

void ScrollRectSnapping::Show(int transformIndex) {
  if (transforms_.empty()) return;
  const int count = static_cast<int>(transforms_.size());
  // The remainder of a negative number is negative in C++, hence the added count: with 5 children,
  // -7 gives -2, then 3.
  const int index = ((transformIndex % count) + count) % count;
  if (engine::Transform* target = transforms_[static_cast<std::size_t>(index)].Get()) SnapToInstant(*target);
}

void ScrollRectSnapping::Step(int by) {
  if (transforms_.empty()) return;
  const int count = static_cast<int>(transforms_.size());
  // Stored before the slide starts, so quick repeated steps each advance by one. With 3 children,
  // stepping back from 0 gives 2.
  currentTransformIndex_ = ((currentTransformIndex_ + by) % count + count) % count;
  if (engine::Transform* target = transforms_[static_cast<std::size_t>(currentTransformIndex_)].Get()) SnapTo(*target);
}

void ScrollRectSnapping::ShowNext() { Step(1); }

void ScrollRectSnapping::ShowPrevious() { Step(-1); }

}  // namespace game
