/*
 * Tests the small parts that screens are made of: sliding boards, an overlay, a slider, fitted
 * text, ordered elements, labels, a rate button and promo icons. Objects whose fields must be set
 * before they wake are built inside an Engine::Construction scope, and checks after it see them
 * initialised. Showing a board sends a message down its object tree, and the labels below refresh
 * on it. Some tests also change static plug-in flags or stored settings to bring about a state.
 */
#include <gtest/gtest.h>

#include <string>

#include "boards_fixture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/screens/counters/best_score.hpp"
#include "src/screens/counters/number_of_coins.hpp"
#include "src/screens/remote/order_changer.hpp"
#include "src/screens/remote/remote_elements.hpp"
#include "src/screens/widgets/black_tex_controller.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace {

// Counts the "ShowPanel" and "HidePanel" messages its object receives.
class PanelProbe : public engine::Component {
 public:
  // The handlers ignore the message's argument and just count, so a message delivered twice would
  // show as 2.
  void Awake() override {
    RegisterMessage("ShowPanel", [this](std::string_view) { ++shown; });
    RegisterMessage("HidePanel", [this](std::string_view) { ++hidden; });
  }
  int shown = 0;
  int hidden = 0;
};

class BoardPieces : public boards_testing::BoardsFixture {};

TEST_F(BoardPieces, ABoardSlidesInAQuarterPerFrameAndTellsItsWholeSubtree) {
  engine::GameObject* object = nullptr;
  PanelProbe* probe = nullptr;
  game::MenuBoardSliding* board = nullptr;
  {
    engine::Engine::Construction scene(Host());
    object = engine::GameObject::Create("Board");
    // The probe sits two levels below the board, so a message that reached direct children alone
    // would leave its count at 0.
    engine::GameObject* deep = engine::GameObject::Create("Deep", &engine::GameObject::Create("Mid", &object->GetTransform())->GetTransform());
    probe = deep->AddComponent<PanelProbe>();
    board = object->AddComponent<game::MenuBoardSliding>();
    board->posOut = {0.0f, 10.0f};
  }
  // The message goes out during the call itself; the count is checked before a single frame has
  // run.
  board->ShowBoard();
  EXPECT_EQ(probe->shown, 1);
  // 10 x 0.75^n < 0.05 after 19 frames.
  Step(18);
  // After 18 frames 10 x 0.75^18 = 0.056 remains, still over the 0.05 limit. The 19th leaves
  // 0.042, and the board then snaps to exactly 0.
  EXPECT_FALSE(board->positionReached);
  Step(1);
  EXPECT_TRUE(board->positionReached);
  EXPECT_EQ(object->GetTransform().LocalPosition().y, 0.0f);
  // This hides without sliding: no frame passes before the position is checked.
  board->HideDiscrete();
  EXPECT_EQ(probe->hidden, 1);
  EXPECT_EQ(object->GetTransform().LocalPosition().y, 10.0f);
}

TEST_F(BoardPieces, ABoardWithAStartAnimationPositionParksThereAfterSlidingOut) {
  engine::GameObject* object = nullptr;
  game::MenuBoardSliding* board = nullptr;
  {
    engine::Engine::Construction scene(Host());
    object = engine::GameObject::Create("Board");
    board = object->AddComponent<game::MenuBoardSliding>();
    board->posOut = {0.0f, 10.0f};
    board->posOutStartAnim = {-20.0f, 0.0f};
    board->startWithOutPosStartAnim = true;
    // The visible flag decides where the board begins, even though the start animation position is
    // switched on as well.
    board->onVisiblePosition = true;
  }
  EXPECT_EQ(object->GetTransform().LocalPosition().y, 0.0f);  // starts shown, not sliding
  EXPECT_FALSE(board->slideIn);
  board->HideBoard();
  // Three frames catch the board on its way. Sixty more let it reach the outer position, after
  // which it jumps to the parking place.
  Step(3);
  EXPECT_GT(object->GetTransform().LocalPosition().y, 0.0f);  // toward posOut
  Step(60);
  EXPECT_EQ(object->GetTransform().LocalPosition().x, -20.0f);  // parked at the start position
  EXPECT_EQ(object->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(BoardPieces, TheOverlayOvershootsALevelBetweenItsStepsForOneFrame) {
  auto* overlay = engine::GameObject::Create("Black")->AddComponent<game::BlackTexController>();
  overlay->GetGameObject().AddComponent<engine::Sprite>();
  // Awake is called by hand so that it runs with the sprite in place, since the sprite is added
  // after the controller.
  overlay->Awake();
  overlay->ShowBlack(0.72f);
  // The alpha rises by 0.05 a frame: 0.70 after 14 frames, 0.75 after 15. The 16th sets the
  // requested 0.72 exactly.
  Step(15);
  EXPECT_NEAR(overlay->ColorAlpha(), 0.75f, 1e-5f);
  Step(1);
  EXPECT_EQ(overlay->ColorAlpha(), 0.72f);
  EXPECT_TRUE(game::BlackTexController::Instance());
}

TEST_F(BoardPieces, TheSliderShowsAWholePercentageAndAPointerDragClamps) {
  engine::GameObject* root = nullptr;
  game::HorizontalSlider* slider = nullptr;
  engine::GameObject* knob = nullptr;
  {
    engine::Engine::Construction scene(Host());
    root = engine::GameObject::Create("Slider");
    knob = engine::GameObject::Create("Knob", &root->GetTransform());
    slider = root->AddComponent<game::HorizontalSlider>();
    slider->indicator = &knob->GetTransform();
    engine::GameObject* left = engine::GameObject::Create("Left");
    left->GetTransform().SetPosition({-2.0f, 0.0f, 0.0f});
    engine::GameObject* right = engine::GameObject::Create("Right");
    right->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    slider->edgeLeft = &left->GetTransform();
    slider->edgeRight = &right->GetTransform();
    slider->textValue = root->AddComponent<engine::SpriteFont>();
  }
  // The text is already there without a step, at the starting value halfway between the edges.
  EXPECT_EQ(slider->textValue->text, "50%");
  // SetValue does not limit its input. The edges are 4 apart, so 1.5 puts the knob at -2 + 1.5 x 4
  // = 4.
  slider->SetValue(1.5f);
  EXPECT_EQ(knob->GetTransform().Position().x, 4.0f);  // beyond the right end
  EXPECT_EQ(slider->textValue->text, "150%");
}

TEST_F(BoardPieces, TheSizeAdjusterFitsTheTextIntoItsBox) {
  engine::GameObject* object = engine::GameObject::Create("Label");
  auto* font = object->AddComponent<engine::SpriteFont>();
  auto* adjust = object->AddComponent<game::ObjectSizeAdjuster>();
  adjust->Adjust(*font, "1,670");  // a (0, 0) box: the start scale
  EXPECT_EQ(object->GetTransform().LocalScale(), engine::Vector3::One());
  // The smaller of the two ratios wins: 1 / 2.5 = 0.4 for the width against 2 / 1 = 2 for the
  // height. For "5" both ratios are 2.
  adjust->boundingBox = {1.0f, 2.0f};
  adjust->Adjust(*font, "1,670");  // 2.5 x 1 fits 1 wide: 0.4
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 0.4f, 1e-6f);
  adjust->Adjust(*font, "5");  // 0.5 x 1 grows to 2
  EXPECT_NEAR(object->GetTransform().LocalScale().y, 2.0f, 1e-6f);
  EXPECT_EQ(font->text, "5");
}

// The bridge's comma lists against three authored elements at x = 0, 1, 2.
TEST_F(BoardPieces, OrderListsPlaceElementsOrRestoreTheAuthoredOrder) {
  // Entry k of an order names the element that takes authored place k, counting elements from 1.
  // With "3,1,2" the third element goes to x = 0, the first to 1 and the second to 2, hence {1, 2,
  // 0}.
  struct Row {
    const char* order;
    int elements;
    // Four slots are stored, so for the row with five elements the fifth position is not compared.
    float x[4];  // the elements' x after the order
    bool logged;
  };
  const Row rows[] = {
      {"3,1,2", 3, {1, 2, 0}, false},
      {"1,1,2", 3, {0, 1, 2}, false},  // a repeated number: authored order, no log
      {"1,2", 3, {0, 1, 2}, true},     // fewer entries than elements
      {"1,2,3,5", 3, {0, 1, 2}, false},  // entries beyond the elements are neither placed nor checked
      {" 2 , 1 ,3", 3, {1, 0, 2}, false},
      {"1,x,3", 3, {0, 1, 2}, true},
      {"", 3, {0, 1, 2}, true},
      {"1,2,4", 3, {0, 1, 2}, true},  // names no element
      {"1,2,3,4", 4, {0, 1, 2, 3}, false},
      {"1,2,3,4", 5, {0, 1, 2, 3}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.order);
    // Messages of earlier rows would otherwise satisfy this row's log check.
    log.Clear();
    auto* changer = engine::GameObject::Create("Order")->AddComponent<game::OrderChanger>();
    changer->orderType = game::OrderChanger::OrderType::Locations;
    for (int i = 0; i < row.elements; ++i) {
      engine::GameObject* element = engine::GameObject::Create("E");
      element->GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
      changer->elementsToOrder.emplace_back(&element->GetTransform());
    }
    // Awake must run after the list is filled and before the first element is moved, because it
    // takes note of the authored positions.
    changer->Awake();
    changer->elementsToOrder[0]->SetLocalPosition({9.0f, 0.0f, 0.0f});  // moved: a restore shows
    changer->order = row.order;
    changer->SetOrder();
    for (int i = 0; i < row.elements && i < 4; ++i) EXPECT_EQ(changer->elementsToOrder[static_cast<std::size_t>(i)]->LocalPosition().x, row.x[i]) << i;
    // The comparison works both ways: rows marked false also demand that nothing was logged.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Object: Locations. Info: "), row.logged);
  }
}

TEST_F(BoardPieces, PriceLabelsShowTheDefaultWithoutStorePrices) {
  Services();
  engine::GameObject* object = engine::GameObject::Create("Price");
  auto* label = object->AddComponent<engine::SpriteFont>();
  auto* price = object->AddComponent<game::GetProductPrice>();
  Step(2);
  EXPECT_EQ(label->text, "$");
  // The label is checked before and after prices are reported ready, and once more on a direct
  // refresh; the default must survive all three.
  game::PluginsBinding::inAppPricesReady = true;  // an empty price text still shows "$"
  Step(20);
  EXPECT_EQ(label->text, "$");
  price->ShowPanel();
  EXPECT_EQ(label->text, "$");
}

TEST_F(BoardPieces, TheRateButtonStaysOffOnceTheRewardWasPaid) {
  engine::GameObject* button = engine::GameObject::Create("RateUs");
  game::RateButton* rate = nullptr;
  {
    engine::Engine::Construction scene(Host());
    rate = engine::GameObject::Create("Rate")->AddComponent<game::RateButton>();
    rate->button = button;
  }
  EXPECT_FALSE(button->ActiveSelf());
  Step();
  EXPECT_TRUE(button->ActiveSelf());  // the plug-in manager is ready at once
  // The stored 1 takes effect when the panel is shown again, not at the moment it is written.
  engine::Settings::SetInt("RTASE", 1);
  rate->ShowPanel();
  EXPECT_FALSE(button->ActiveSelf());
  engine::Settings::SetInt("RTASE", 0);
  // With the setting back at 0, the fail event alone brings the button back, without another
  // ShowPanel call.
  game::PluginManager::RateThisAppFailEvent.Raise();
  EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(BoardPieces, PromoIconsWaitForTheBridgeAndFollowTheBoardThenCurrent) {
  Services();
  engine::GameObject* camera = engine::GameObject::Create("GUICamera");
  auto* lens = camera->AddComponent<engine::Camera>();
  lens->orthographic = true;
  icons->guiCamera = lens;
  // The patterns are indexed by app state, so the list needs its size before the Menu entry is
  // filled in.
  icons->patterns.resize(5);
  engine::GameObject* places = engine::GameObject::Create("Places");
  engine::GameObject::Create("A", &places->GetTransform());
  engine::GameObject::Create("B", &places->GetTransform());
  // Narrow and wide layouts share one parent, so the count of two does not depend on the screen's
  // shape.
  icons->patterns[static_cast<std::size_t>(game::IconsManager::AppState::Menu)].narrowPositionsParents = {&places->GetTransform()};
  icons->patterns[static_cast<std::size_t>(game::IconsManager::AppState::Menu)].widePositionsParents = {&places->GetTransform()};
  Step(2);
  icons->SetAppState(game::MenuBoardType::ShopCoins);
  Step(10);
  EXPECT_EQ(game::PluginManager::RegisteredIconPlaces(), 0);
  // Once the bridge is up, the places of the state chosen earlier are registered without a second
  // SetAppState call.
  game::PluginsBinding::initialized = true;
  Step(5);
  EXPECT_TRUE(icons->managerReady);
  EXPECT_EQ(game::PluginManager::RegisteredIconPlaces(), 2);
  icons->SetAppState(game::GameBoardType::Gameplay);
  EXPECT_EQ(game::PluginManager::RegisteredIconPlaces(), 0);
  Host().GetInput().SetScreenSize(1920, 1080);
  EXPECT_EQ(icons->GetIconSize(100.0f), 70);  // 1080 / 1536 x 100 = 70.3
}

}  // namespace

namespace {

TEST_F(BoardPieces, BestScoreAndCoinLabelsShowWhenTheirBoardSlidesIn) {
  Services();
  engine::GameObject* board = nullptr;
  engine::SpriteFont* best = nullptr;
  engine::SpriteFont* coins = nullptr;
  game::MenuBoardSliding* sliding = nullptr;
  {
    engine::Engine::Construction scene(Host());
    board = engine::GameObject::Create("Board");
    sliding = board->AddComponent<game::MenuBoardSliding>();
    engine::GameObject* bestObject = engine::GameObject::Create("Best", &board->GetTransform());
    best = bestObject->AddComponent<engine::SpriteFont>();
    bestObject->AddComponent<game::BestScore>()->gameMode = game::GameMode::TwoWay;
    engine::GameObject* coinsObject = engine::GameObject::Create("Coins", &board->GetTransform());
    coins = coinsObject->AddComponent<engine::SpriteFont>();
    coinsObject->AddComponent<game::NumberOfCoins>();
  }
  Step();
  sliding->ShowBoard();
  EXPECT_EQ(best->text, "-");  // no stored score
  EXPECT_EQ(coins->text, "0");
  // Writing the score does not touch the label, which reads the setting when its board is shown.
  // The coin label follows the wallet directly.
  engine::Settings::SetInt("TwoWay", 25356);
  wallet->IncreaseCoins(1670, false);
  EXPECT_EQ(coins->text, "1,670");  // follows every change of the balance
  sliding->ShowBoard();
  EXPECT_EQ(best->text, "25,356");
  // Taking 5000 from 1670 stops at 0 instead of leaving a debt.
  wallet->DecreaseCoins(5000);
  EXPECT_EQ(wallet->coinsAmount, 0);  // never below 0
}

}  // namespace
