/*
 * Builds the menu scene's object tree in one pass: a services object, the router with its boards,
 * and the links between them. BuildMenuBoards creates the bridge first, because the shop board
 * hands it text labels while it is being built; BuildBoards then makes a board for each type
 * before it fills them. A board is found in router.menuBoards by the numeric value of its type, so
 * the order of that vector must stay the order of the enum. Several steps find buttons again by
 * name, so a name changed in a list has to change in those lookups too.
 */
#include "content/boards/menu_boards.hpp"

#include <initializer_list>
#include <string>

#include "content/boards/board_kit.hpp"
#include "content/boards/coin_garage.hpp"
#include "engine/engine.hpp"
#include "engine/render/render.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/coin_widgets.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/monetization/bridge/show_ad_on_start.hpp"
#include "src/screens/boards/main_menu.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/counters/best_score.hpp"
#include "src/screens/counters/number_of_coins.hpp"
#include "src/screens/remote/order_changer.hpp"
#include "src/screens/remote/remote_elements.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/screens/widgets/black_tex_controller.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace content {

namespace {

using engine::GameObject;
using game::MainMenu;
namespace kit = board_kit;
using B = MainMenu::BoardType;

// Centres the row on x = 0 with a step of 1.8: three names start at -0.9 * 2 = -1.8 and land at
// -1.8, 0 and 1.8. The last button made is returned, which ShopCoins relies on; an empty list
// places nothing and returns null.
GameObject* Buttons(GameObject& board, std::initializer_list<const char*> names, float y = -3.0f) {
  float x = -0.9f * static_cast<float>(names.size() - 1);
  GameObject* last = nullptr;
  for (const char* name : names) {
    last = kit::Button(name, board, {x, y});
    x += 1.8f;
  }
  return last;
}

// Puts the adjuster on the label's own object and hands it back, so that PriceLabel can pass it on
// to the price component.
game::ObjectSizeAdjuster* Fitted(engine::SpriteFont& label, engine::Vector2 box) {
  auto* adjust = label.GetGameObject().AddComponent<game::ObjectSizeAdjuster>();
  adjust->boundingBox = box;
  return adjust;
}

// The counter sits on the label's own object beside its adjuster. Each board that shows the count
// gets a label of its own, so MainButtons and ShopCoins both call this.
void CoinsCount(GameObject& board) {
  engine::SpriteFont* label = kit::Label("NumberOfCoins", board, {3.5f, 4.0f});
  Fitted(*label, {2.0f, 0.5f});
  label->GetGameObject().AddComponent<game::NumberOfCoins>();
}

// Elements the bridge's comma list orders, one per authored slot.
void Ordered(GameObject& board, game::OrderChanger::OrderType type, std::initializer_list<const char*> names, float y) {
  // The buttons become children of this row and not of the board, so a lookup from the board needs
  // the path "Order/" plus the name, as BuildBoards uses for the third location.
  GameObject* row = GameObject::Create("Order", &board.GetTransform());
  auto* changer = row->AddComponent<game::OrderChanger>();
  changer->orderType = type;
  float x = -0.9f * static_cast<float>(names.size() - 1);
  for (const char* name : names) {
    // Slots are added from left to right, so index i stands at -0.9 * (n - 1) + 1.8 * i; four
    // names give -2.7, -0.9, 0.9 and 2.7.
    changer->elementsToOrder.emplace_back(&kit::Button(name, *row, {x, y})->GetTransform());
    x += 1.8f;
  }
}

// A product's coin price under its button.
void PriceLabel(GameObject& button, game::CoinsShop::ProductType product) {
  engine::SpriteFont* label = kit::Label("CoinsPrice", button, {0.0f, -0.45f});
  // The component is handed its label and adjuster through fields, so both must exist before it is
  // wired.
  auto* price = label->GetGameObject().AddComponent<game::ProductCoinsPrice>();
  price->productType = product;
  price->spriteFont = label;
  price->sizeAdjuster = Fitted(*label, {1.4f, 0.3f});
}

// A reward's coin amount under its button, written when the board slides in.
template <typename Amount>
void AmountLabel(GameObject& button, const char* prefix) {
  // Amount has to be a component type whose prefix member accepts a C string.
  engine::SpriteFont* label = kit::Label("CoinsAmount", button, {0.0f, -0.45f});
  Fitted(*label, {1.4f, 0.3f});
  label->GetGameObject().AddComponent<Amount>()->prefix = prefix;
}

// Two centred rows of four stand at y = -1 and at the default y = -3; the rate button stands alone
// below them at y = -4.
void MainButtons(GameObject& board) {
  Buttons(board, {"Play", "Settings", "ShopCoins", "CoinsFreePack"}, -1.0f);
  Buttons(board, {"MoreGames", "GameCenter", "Share", "Deluxe"});
  GameObject* rate = kit::Button("RateUs", board, {0.0f, -4.0f});
  AmountLabel<game::RateMeCoinsAmount>(*rate, "+");
  // This component lives on an object beside the rate button and only points to it, so either can
  // be active without the other.
  auto* rateButton = GameObject::Create("RateButton", &board.GetTransform())->AddComponent<game::RateButton>();
  rateButton->button = rate;
  CoinsCount(board);
}

void Settings(GameObject& board) {
  Buttons(board, {"Music", "Sound", "Back"});
  // The result of Find is used unchecked, so "Sound" must stay in the row made just above.
  kit::SoundIcons(board.GetTransform().Find("Sound")->GetGameObject());
  // The hiding component refers to the Restore button through its list; the button itself hangs
  // from the board, not from this object.
  auto* hidden = GameObject::Create("HideInReview", &board.GetTransform())->AddComponent<game::HideElement>();
  hidden->theObjects.emplace_back(kit::Button("Restore", board, {0.0f, -1.0f}));
}

void ChooseVehicle(GameObject& board) {
  Buttons(board, {"StartGame", "UnlockVehicle", "Paint", "Wheels", "Upgrades", "BackFromCar"});
  // Gives null for a name the board lacks. The results for StartGame and UnlockVehicle are
  // dereferenced in the next call, so those two must stay in the row above.
  auto named = [&board](const char* name) { return board.GetTransform().Find(name) ? &board.GetTransform().Find(name)->GetGameObject() : nullptr; };
  BuildCoinGarage(board, *named("StartGame"), *named("UnlockVehicle"), {named("Paint"), named("Wheels"), named("Upgrades")});
  using Product = game::ProductButtonActivity::ProductType;
  const std::pair<const char*, Product> upgrades[] = {
      {"UpgradeSpeed", Product::UpgradeSpeed}, {"UpgradeHandling", Product::UpgradeHandling}, {"UpgradeBraking", Product::UpgradeBraking}};
  // Three buttons at x = -1.8, 0 and 1.8, the same step that Buttons uses.
  float x = -1.8f;
  for (const auto& [name, product] : upgrades) {
    GameObject* button = kit::Button(name, board, {x, -1.5f});
    button->AddComponent<game::ProductButtonActivity>()->product = product;
    // Converts between two enums by distance: UpgradeSpeed has offset 0 and gives
    // VehicleUpgradeSpeed, and a product one past UpgradeSpeed gives the value one past
    // VehicleUpgradeSpeed. This holds only while both enums list speed, handling and braking in
    // the same order without gaps.
    PriceLabel(*button, static_cast<game::CoinsShop::ProductType>(static_cast<int>(game::CoinsShop::ProductType::VehicleUpgradeSpeed) +
                                                                  static_cast<int>(product) - static_cast<int>(Product::UpgradeSpeed)));
    x += 1.8f;
  }
  Ordered(board, game::OrderChanger::OrderType::Cars, {"Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4"}, 1.5f);
}

void ShopCoins(GameObject& board, game::PluginsBinding& bridge) {
  // Packs count from 1 in their names but from 0 in layout and product value: pack 1 is
  // "CoinsPack1" at x = -3.6 with value 0, and pack 5 is "CoinsPack5" at x = 3.6 with value 4.
  for (int pack = 1; pack <= 5; ++pack) {
    GameObject* button = kit::Button("CoinsPack" + std::to_string(pack), board, {-3.6f + 1.8f * static_cast<float>(pack - 1), 0.0f});
    engine::SpriteFont* amount = kit::Label("Coins", *button, {0.0f, 0.5f});
    Fitted(*amount, {1.2f, 0.4f});
    // Labels are appended in pack order, so on a fresh bridge the amount of a pack is found at
    // index pack - 1.
    bridge.coinsPackText.emplace_back(amount);
    engine::SpriteFont* price = kit::Label("Price", *button, {0.0f, -0.5f});
    Fitted(*price, {1.2f, 0.4f});
    // The cast relies on the first five values of the bridge's ProductType being the coin packs in
    // order.
    price->GetGameObject().AddComponent<game::GetProductPrice>()->typeProduct =
        static_cast<game::PluginsBinding::ProductType>(pack - 1);
  }
  // "BuyDoubleCoins" must stay last in the list: Buttons returns the last button it made, and the
  // product is attached to that one.
  GameObject* doubleCoins = Buttons(board, {"UnlockByInapp", "BackFromShop", "BuyDoubleCoins"});
  doubleCoins->AddComponent<game::ProductButtonActivity>()->product = game::ProductButtonActivity::ProductType::DoubleYourCoins;
  CoinsCount(board);
}

void ChooseMode(GameObject& board) {
  Buttons(board, {"ModeOneWay", "ModeTwoWay", "ModeTimeTrial", "ModeFreeRide", "Back"});
  // Same order as the first four buttons above. Five buttons span -3.6 to 3.6 in steps of 1.8, so
  // scores starting at -3.6 stand over their own modes, 0.8 above the buttons' y of -3, and "Back"
  // at 3.6 gets none.
  const game::GameMode modes[] = {game::GameMode::OneWay, game::GameMode::TwoWay, game::GameMode::TimeTrial,
                                  game::GameMode::FreeRide};
  float x = -3.6f;
  for (const game::GameMode mode : modes) {
    engine::SpriteFont* label = kit::Label("BestScore", board, {x, -2.2f});
    Fitted(*label, {1.5f, 0.4f});
    label->GetGameObject().AddComponent<game::BestScore>()->gameMode = mode;
    x += 1.8f;
  }
}

void BuildBoards(GameObject& root, MainMenu& router, game::BlackTexController* overlay, game::PluginsBinding& bridge) {
  // Emptied first so that each board's index equals its type value; a leftover entry would shift
  // them all.
  router.menuBoards.clear();
  for (int value = 0; value < game::kMenuBoardCount; ++value)
    router.menuBoards.emplace_back(kit::Board(game::MenuBoardTypeName(static_cast<B>(value)), root, overlay));
  // Valid only after the loop above has filled the vector, and only for types below
  // kMenuBoardCount.
  auto board = [&](B type) -> GameObject& { return router.menuBoards[static_cast<std::size_t>(type)]->GetGameObject(); };
  // Index 0 has to be the main buttons' board, since that is the one that starts shown.
  router.menuBoards[0]->onVisiblePosition = true;
  MainButtons(board(B::MainButtons));
  Settings(board(B::Settings));
  ChooseVehicle(board(B::ChooseVehicle));
  ShopCoins(board(B::ShopCoins), bridge);
  Buttons(board(B::NoContent), {"BackNoContent"});
  Buttons(board(B::VideoComplete), {"BackVideoComplete"});
  Buttons(board(B::FreeCoins), {"Video", "TapJoy", "Back"});
  if (engine::Transform* video = board(B::FreeCoins).GetTransform().Find("Video"))
    AmountLabel<game::VideoCoinsAmount>(video->GetGameObject(), "");
  Ordered(board(B::FreeCoins), game::OrderChanger::OrderType::FreeCoins, {"FreeCoinsVideo", "FreeCoinsOfferWall"}, 1.0f);
  ChooseMode(board(B::ChooseMode));
  kit::LevelChooser(board(B::ChooseTrack));
  Ordered(board(B::ChooseTrack), game::OrderChanger::OrderType::Locations,
          {"Scenerio1", "Scenerio2", "Scenerio3", "Scenerio4"}, -4.5f);
  // The third location is sold for coins: a padlock until it is bought.
  if (engine::Transform* third = board(B::ChooseTrack).GetTransform().Find("Order/Scenerio3")) {
    // Runs after Ordered, which creates the location's button. Both objects given to the component
    // are children of that button, so they move with it.
    auto* padlock = third->GetGameObject().AddComponent<game::CoinsProductPadlock>();
    padlock->productType = game::CoinsShop::ProductType::Location3;
    padlock->padlock = GameObject::Create("Padlock", third);
    padlock->objectToUnock = GameObject::Create("Open", third);
  }
  Buttons(board(B::ChooseTrack), {"Back"}, 3.5f);
  router.trafficFlowSlider = kit::TrafficSlider(board(B::FreeRideConfiguration));
  Buttons(board(B::FreeRideConfiguration), {"ModeFreeRideSet", "BackFromTraffic"});
}

}  // namespace

void BuildMenuBoards() {
  GameObject* services = GameObject::Create("LegacyServices");
  // Kept in a local because the boards write to it while they are built and it receives its board
  // links at the end.
  auto* bridge = services->AddComponent<game::PluginsBinding>();
  services->AddComponent<game::ShowAdOnStart>();
  services->AddComponent<game::CoinsManager>();
  services->AddComponent<game::VehicleUpgrades>();
  services->AddComponent<game::CoinsShop>();
  auto* upgrades = services->AddComponent<game::UpgradesController>();
  GameObject* menu = GameObject::Create("MainMenu");
  auto* router = menu->AddComponent<MainMenu>();
  // Starts null and is handed to BoardsRoot to be filled in, so that call must come before the
  // boards, which receive the overlay, and before the bridge takes it as its background.
  game::BlackTexController* overlay = nullptr;
  GameObject* root = kit::BoardsRoot(*menu, overlay);
  BuildBoards(*root, *router, overlay, *bridge);
  // Possible only once the boards exist. One scroller found under the root is taken, so adding
  // another there may change which one the upgrades controller gets.
  upgrades->scroller = root->GetComponentInChildren<game::ScrollerHorizontal>(true);
  // These entries exist only after BuildBoards has filled the vector.
  bridge->noContentBoard = router->menuBoards[static_cast<std::size_t>(B::NoContent)];
  bridge->videoCompleteBoard = router->menuBoards[static_cast<std::size_t>(B::VideoComplete)];
  bridge->rateMeBackground = overlay;
  kit::IconsPlacer(*root);
}

}  // namespace content
