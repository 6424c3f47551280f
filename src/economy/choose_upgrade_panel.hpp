#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

class SideMenuSliding;

// The garage's three tabs (paint, wheels, upgrades): one tab slid in, its indicator on and the
// buttons of the other two shown.
class ChooseUpgradePanel : public engine::Component {
 public:
  enum class UpgradePanel { paint = 0, wheels = 1, upgrades = 2 };

  static ChooseUpgradePanel* Instance();

  // Opens `actuallyPanel`.
  void Awake() override;
  void ShowUpgradePanel(int panel);

  int actuallyPanel = 0;
  std::vector<engine::Ref<SideMenuSliding>> upgradePanels;
  std::vector<engine::Ref<engine::GameObject>> buttons;
  std::vector<engine::Ref<engine::GameObject>> onIndicators;

 private:
  static engine::Ref<ChooseUpgradePanel> instance_;
};

}  // namespace game
