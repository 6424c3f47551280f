/*
 * Shows spare lives as a row of icons, leaving out the life in play.
 */
#include "src/run/gameplay/lifes.hpp"

#include "src/foundation/values/conf.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<Lifes> Lifes::instance_;

Lifes* Lifes::Instance() {
  Lifes* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("Lifes not found!");
  return found;
}

// Icons start hidden and stay so in immortal modes, where UpdateLifes returns early.
void Lifes::Awake() {
  for (const auto& icon : elements)
    if (engine::GameObject* object = icon.Get()) object->SetActive(false);
}

void Lifes::UpdateLifes(int amount) {
  if (Conf::immortal) return;
  // With 3 lives, icons 0 and 1 are shown; with 1 or 0, none.
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (engine::GameObject* object = elements[i].Get()) object->SetActive(static_cast<int>(i) < amount - 1);
}

}  // namespace game
