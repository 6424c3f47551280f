#pragma once

#include "engine/engine.hpp"
#include "src/economy/coins_shop.hpp"

namespace game {

class ButtonObserver;

// The legacy button of a garage item sold with coins (bike, paint, wheel set) and its padlock.
class ProductButton {
 public:
  // The owner's button, fetched on first use; a free item is unlocked then and its padlock
  // hidden once bought.
  ButtonObserver* Fetch(engine::Component& owner, bool isFree, CoinsShop::ProductType product,
                        const engine::Ref<engine::GameObject>& lockObject);
  // Hides the padlock when the product's unlock flag is set.
  static void HidePadlockIfBought(const engine::Ref<engine::GameObject>& lockObject, CoinsShop::ProductType product);

 private:
  engine::Ref<ButtonObserver> button_;
  bool fetched_ = false;
};

}  // namespace game
