/*
 * Keeps the upgrade level lights and the boost stock labels current: each component draws itself
 * once in Start and again on every upgrades event. Without an upgrades controller both show zero.
 */
#include "src/economy/upgrade_labels.hpp"

#include <string>

#include "src/screens/widgets/object_size_adjuster.hpp"


namespace game {

void UpgradeLevel::Start() {
  if (UpgradesController* upgrades = UpgradesController::Instance())
    upgrades->UpdateUpgradesEvent.Add(this, &UpgradeLevel::Refresh);
  Refresh();
}

void UpgradeLevel::Refresh() {
  const UpgradesController* upgrades = UpgradesController::Instance();
  const int level = upgrades ? upgrades->GetActualLevel(upgradeType) : 0;
  // Lights are also switched off here, so a lower level shows correctly: level 2 of five lights
  // turns 0 and 1 on and 2 to 4 off.
  for (std::size_t i = 0; i < levelIndicators.size(); ++i)
    if (engine::GameObject* light = levelIndicators[i].Get()) light->SetActive(static_cast<int>(i) < level);
}

void TimeOffersCounter::Start() {
  if (UpgradesController* upgrades = UpgradesController::Instance())
    upgrades->UpdateUpgradesEvent.Add(this, &TimeOffersCounter::Refresh);
  Refresh();
}

void TimeOffersCounter::Refresh() {
  const UpgradesController* upgrades = UpgradesController::Instance();
  engine::SpriteFont* label = spriteFont.Get();
  if (!label) return;
  const std::string stock = std::to_string(upgrades ? upgrades->GetTimeOffersAmount(timeOfferType) : 0);
  if (ObjectSizeAdjuster* adjuster = sizeAdjuster.Get()) adjuster->Adjust(*label, stock);
  else label->text = stock;
}

}  // namespace game
