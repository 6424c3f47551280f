/*
 * Finds an item's button once and keeps its padlock in step with the shop.
 */
#include "src/economy/product_button.hpp"

#include "src/touchui/touch_observer.hpp"

namespace game {

ButtonObserver* ProductButton::Fetch(engine::Component& owner, bool isFree, CoinsShop::ProductType product,
                                     const engine::Ref<engine::GameObject>& lockObject) {
  if (!fetched_) {
    // Set before the lookup, so an object without a button is not searched again.
    fetched_ = true;
    if (isFree)
      if (CoinsShop* shop = CoinsShop::Instance()) shop->UnlockProduct(product);
    button_ = owner.GetGameObject().GetComponent<ButtonObserver>();
    // Runs after the free unlock above, so a free item's padlock disappears on this same call.
    HidePadlockIfBought(lockObject, product);
  }
  return button_.Get();
}

void ProductButton::HidePadlockIfBought(const engine::Ref<engine::GameObject>& lockObject,
                                        CoinsShop::ProductType product) {
  const CoinsShop* shop = CoinsShop::Instance();
  if (engine::GameObject* padlock = lockObject.Get(); padlock && shop && shop->IsProductUnlocked(product))
    padlock->SetActive(false);
}

}  // namespace game
