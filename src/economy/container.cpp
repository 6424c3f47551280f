/*
 * Animates a panel element by easing its scale each frame. Show just stamps the game time, and
 * UpdateScale compares against that stamp to choose the goal.
 */
#include "src/economy/container.hpp"

namespace game {

Container::Container(engine::GameObject& element)
    : sceneObject_(&element),
      transform_(&element.GetTransform()),
      label_(element.GetComponentInChildren<engine::Text>(true)) {}

void Container::Show() { shownAt_ = engine::Time::GameTime(); }

void Container::UpdateScale() {
  engine::Transform* transform = transform_.Get();
  if (!transform) return;
  const bool popping = engine::Time::GameTime() - shownAt_ < kPopTime;
  const float goal = popping ? kPopScale : 1.0f;
  const float rate = popping ? kPopRate : kSettleRate;
  // The step is a share of the remaining distance: at 0.02 s per frame, a pop from 1 first reaches
  // 1.05.
  transform->SetLocalScale(engine::Vector3::Lerp(transform->LocalScale(), engine::Vector3{goal, goal, goal},
                                                 engine::Time::DeltaTime() * rate));
}

}  // namespace game
