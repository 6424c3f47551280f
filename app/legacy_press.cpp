/*
 * Presses a legacy button by name by calling its touch handlers directly, with one engine frame
 * between down and up. When the button is missing or hidden, a shown neighbour in its tab group is
 * pressed first and the button is looked up again.
 */
#include "app/legacy_press.hpp"

#include "app/play_support.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "src/economy/choose_upgrade_panel.hpp"
#include "src/touchui/touch_observer.hpp"

namespace app {

namespace {

// The registered button named `name`: the first one shown, else the first one.
game::ButtonObserver* Registered(const std::string& name) {
  game::TouchObserver* registry = game::TouchObserver::Instance();
  game::ButtonObserver* chosen = nullptr;
  if (!registry) return nullptr;
  for (const engine::Ref<game::ButtonObserver>& ref : registry->RegisteredButtons()) {
    game::ButtonObserver* button = ref.Get();
    if (!button || button->GetGameObject().Name() != name) continue;
    // A shown button replaces only a hidden choice: of hidden, shown, shown, the second wins; if
    // all are hidden, the first stays.
    if (!chosen || (!chosen->GetGameObject().ActiveInHierarchy() && button->GetGameObject().ActiveInHierarchy()))
      chosen = button;
  }
  return chosen;
}

// The name of a shown tab button beside the hidden tab button `name`, when `name` is one.
std::string OtherTab(const std::string& name) {
  for (const game::ChooseUpgradePanel* tabs : engine::FindObjectsOfType<game::ChooseUpgradePanel>()) {
    // Each panel is judged alone, so the tab returned sits in the same group as the hidden one.
    // With A hidden and B and C shown, asking for A gives B.
    bool hidden = false;
    std::string other;
    for (const engine::Ref<engine::GameObject>& ref : tabs->buttons) {
      const engine::GameObject* button = ref.Get();
      if (!button) continue;
      if (button->Name() == name && !button->ActiveSelf()) hidden = true;
      else if (other.empty() && button->ActiveInHierarchy()) other = button->Name();
    }
    if (hidden && !other.empty()) return other;
  }
  return {};
}

void Touch(engine::Engine& host, game::ButtonObserver& chosen) {
  // The frame between down and up may destroy the button, so it is held by a reference that can be
  // tested before the release.
  engine::Ref<game::ButtonObserver> button(&chosen);
  engine::Ref<engine::Collider> collider(chosen.GetGameObject().GetComponent<engine::Collider>());
  button->OnTouchDown(collider.Get());
  host.Step(kFrameSeconds);
  if (button) button->OnTouchUp(collider.Get());
}

}  // namespace

bool PressLegacyButton(engine::Engine& host, const std::string& name) {
  game::ButtonObserver* chosen = Registered(name);
  if (!chosen || !chosen->GetGameObject().ActiveInHierarchy()) {
    const std::string other = OtherTab(name);
    // Without another tab to open, a button that is registered but hidden is still touched below.
    if (game::ButtonObserver* tab = other.empty() ? nullptr : Registered(other)) {
      Touch(host, *tab);
      host.Step(kFrameSeconds);  // the hidden tab button shows and registers
      chosen = Registered(name);
    }
  }
  if (!chosen) return false;
  // A direct press takes one frame; going through another tab takes three. True means the button
  // was touched, not that it had an effect.
  Touch(host, *chosen);
  return true;
}

}  // namespace app
