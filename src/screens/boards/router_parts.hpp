#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

class HorizontalSlider;
class MenuBoardSliding;

// Steps both board routers take alike.
namespace RouterParts {

// The board of `value` in a router's table; null outside it or for an empty entry.
MenuBoardSliding* BoardAt(const std::vector<engine::Ref<MenuBoardSliding>>& boards, int value);
// Shows or hides the bridge's banner (nothing without a bridge, which logs its absence).
void SetBanner(bool shown);
// The free-ride traffic rows: the stored "TrafficFlow" (0.5 when absent) into the slider; the
// slider's value stored (and, for the ride, handed to the next game scene). A missing slider
// changes nothing.
void LoadTrafficFlow(HorizontalSlider* slider);
void StoreTrafficFlow(const HorizontalSlider* slider, bool forTheRide);

}  // namespace RouterParts

}  // namespace game
