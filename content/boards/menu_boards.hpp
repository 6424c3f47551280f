#pragma once

namespace content {

// The legacy boards of the menu scene, under its router ("MainMenu"): the ten boards with
// their buttons named as the router's command table reads them, the level chooser, the best
// scores of the modes, the coin count, the price labels, the rate button, the elements the
// bridge orders or hides, and the promo-icon placer; with the bridge and the coin wallet they
// read. The main buttons' board starts shown.
void BuildMenuBoards();

}  // namespace content
