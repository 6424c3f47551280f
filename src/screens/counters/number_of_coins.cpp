/*
 * Keeps a label showing the wallet's balance: Start subscribes to balance changes and shows the
 * first amount, and the ShowPanel message shows it again. Each route ends in Show, which reads the
 * wallet afresh, so no amount is stored here.
 */
#include "src/screens/counters/number_of_coins.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace game {

void NumberOfCoins::Awake() {
  text = GetGameObject().GetComponent<engine::SpriteFont>();
  adjust = GetGameObject().GetComponent<ObjectSizeAdjuster>();
  if (!text) {
    // Without a label there is nothing to show, so the component removes itself and returns before
    // registering for the message.
    engine::Destroy(this);
    return;
  }
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
}

void NumberOfCoins::Start() {
  CoinsManager* wallet = CoinsManager::Instance();
  if (!wallet) return;
  wallet->eventCoinsAmountChanged.Add(this, [this] { ChagnedNumberOfCoins(); });
  Show();
}

void NumberOfCoins::Show() {
  engine::SpriteFont* label = text.Get();
  const CoinsManager* wallet = CoinsManager::Instance();
  if (!label || !wallet) return;
  const std::string amount = DisplayFormat::N0(wallet->coinsAmount);
  // With an adjuster, the label and the new text are both handed to it; the text is set directly
  // only when there is none.
  if (ObjectSizeAdjuster* fit = adjust.Get()) fit->Adjust(*label, amount);
  else label->text = amount;
}

}  // namespace game
