/*
 * Gives the routers small steps for board lookup, banner and traffic slider that accept missing
 * objects, so callers can pass what they have.
 */
#include "src/screens/boards/router_parts.hpp"

#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"

namespace game::RouterParts {

namespace {
constexpr const char* kTrafficFlowKey = "TrafficFlow";
constexpr float kDefaultTrafficFlow = 0.5f;
}  // namespace

MenuBoardSliding* BoardAt(const std::vector<engine::Ref<MenuBoardSliding>>& boards, int value) {
  // The bound is the table's real size, not the enum's: with 8 boards filled in, value 9 gives
  // null.
  return value >= 0 && static_cast<std::size_t>(value) < boards.size() ? boards[static_cast<std::size_t>(value)].Get()
                                                                        : nullptr;
}

void SetBanner(bool shown) {
  PluginsBinding* bridge = PluginsBinding::Instance();
  if (!bridge) return;
  if (shown) bridge->ShowBanner();
  else bridge->HideBanner();
}

void LoadTrafficFlow(HorizontalSlider* slider) {
  if (slider) slider->SetValue(engine::Settings::GetFloat(kTrafficFlowKey, kDefaultTrafficFlow));
}

void StoreTrafficFlow(const HorizontalSlider* slider, bool forTheRide) {
  if (!slider) return;
  // With the slider at 0.7 and forTheRide false, only the stored setting becomes 0.7; the record
  // for the next scene keeps its earlier value.
  if (forTheRide) LoadingSettings::freeRideTrafficFlow = slider->Value();
  engine::Settings::SetFloat(kTrafficFlowKey, slider->Value());
}

}  // namespace game::RouterParts
