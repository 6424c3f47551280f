/*
 * Keeps a stored active state in step with a whole object tree and measures that tree on demand.
 * SetIsActive filters out repeated values and then calls the virtual ChangeActivityState, where
 * subclasses add their own work.
 */
#include "src/run/powerups/level_element.hpp"

#include "src/foundation/util/bounds_worker.hpp"

namespace game {

namespace {

constexpr int kEveryLayer = -1;

}  // namespace

void LevelElement::SetActiveBelow(engine::GameObject& object, bool active) {
  // Switching on, the parts go first: an object created by this activation then finds them.
  if (!active) object.SetActive(false);
  for (engine::Transform* child : object.GetTransform().Children()) SetActiveBelow(child->GetGameObject(), active);
  if (active) object.SetActive(true);
}

LevelElement::LevelElement() = default;
LevelElement::~LevelElement() = default;

engine::Bounds LevelElement::Bounds() {
  // Built on the first request, so items that are never measured carry no worker.
  if (!boundObject_) boundObject_ = std::make_unique<MultiRendererBoundsWorker>(*this, kEveryLayer);
  return boundObject_->Bounds();
}

engine::Vector3 LevelElement::Size() {
  if (size_ == engine::Vector3::Zero()) size_ = Bounds().Size();
  return size_;
}

void LevelElement::SetIsActive(bool active) {
  if (active == isActive_) return;
  // Must be stored before the call, since the base ChangeActivityState reads this field and
  // ignores its argument.
  isActive_ = active;
  ChangeActivityState(active);
}

void LevelElement::ChangeActivityState(bool) { SetActiveBelow(GetGameObject(), isActive_); }

}  // namespace game
