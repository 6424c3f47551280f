/*
 * Switches tabs by one index that is shared by three authored lists, so entry i of the boards,
 * buttons and indicators must belong to the same tab. Every board is hidden before the chosen one
 * is shown.
 */
#include "src/economy/choose_upgrade_panel.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"

namespace game {

engine::Ref<ChooseUpgradePanel> ChooseUpgradePanel::instance_;

ChooseUpgradePanel* ChooseUpgradePanel::Instance() { return CachedInstance(instance_); }

void ChooseUpgradePanel::Awake() { ShowUpgradePanel(actuallyPanel); }

void ChooseUpgradePanel::ShowUpgradePanel(int panel) {
  for (const engine::Ref<SideMenuSliding>& ref : upgradePanels)
    if (SideMenuSliding* tab = ref.Get()) tab->HideBoard();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (engine::GameObject* button = buttons[i].Get()) button->SetActive(static_cast<int>(i) != panel);
  for (std::size_t i = 0; i < onIndicators.size(); ++i)
    if (engine::GameObject* lit = onIndicators[i].Get()) lit->SetActive(static_cast<int>(i) == panel);
  // An index outside the list, such as -1, opens nothing: the boards stay hidden with the buttons
  // shown and the indicators off.
  if (panel >= 0 && panel < static_cast<int>(upgradePanels.size()))
    if (SideMenuSliding* tab = upgradePanels[static_cast<std::size_t>(panel)].Get()) tab->ShowBoard();
}

}  // namespace game
