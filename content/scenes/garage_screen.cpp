/*
 * Builds the garage controls on the main panel and hands them to the screen controller.
 * BuildGarage calls one local helper per area: the play buttons, the vehicle and character
 * figures, and the two scrolling lists. Each helper makes its pieces with the canvas kit, stores
 * the references in fields of the controller and attaches the click handlers. Nothing is shown,
 * hidden or priced here; that is left to the controller and the tiles, which must outlive no
 * button that still calls them.
 */
#include "content/scenes/garage_screen.hpp"

#include <string>

#include "content/scenes/canvas_kit.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "src/economy/character_button.hpp"
#include "src/economy/diamonds.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/shake.hpp"
#include "src/screens/user_interface.hpp"
#include "src/screens/vehicle_button.hpp"

namespace content {

namespace {

using canvas_kit::Child;
using canvas_kit::FilledImage;
using canvas_kit::Label;
using canvas_kit::MakeButton;
using canvas_kit::Rect;
using engine::GameObject;
using engine::Vector2;
using game::UserInterface;

// The distance between tile centres. A tile is 180 wide, which leaves a gap of 20 between
// neighbours.
constexpr float kTileWidth = 200.0f;

// A button that wobbles while it is affordable: one turn out and back over its second.
game::Shake* ShakingButton(const std::string& name, GameObject& parent, Vector2 centre) {
  engine::Button* button = MakeButton(name, parent, centre, {360, 140});
  auto* shake = button->GetGameObject().AddComponent<game::Shake>();
  // The curve is zero at both ends, so one wobble can follow another without a jump. It peaks at 1
  // after a quarter of the time and at -1 after three quarters.
  shake->shakeCurve = engine::AnimationCurve(
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {0.75f, -1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  return shake;
}

// A horizontal list named `name` whose content holds `count` tiles.
engine::ScrollRect* List(const std::string& name, GameObject& parent, float y, int count, GameObject*& content) {
  GameObject* view = Child(name, parent);
  Rect(*view, {0, y}, {1000, 220});
  auto* scroller = view->AddComponent<engine::ScrollRect>();
  scroller->vertical = false;
  // Handed back through the reference parameter, because the caller needs it as the parent of the
  // tiles while the return value is the scroller.
  content = Child("Content", *view);
  // The content is as wide as its tiles together, whereas the view is 1000. Eight tiles give 1600,
  // leaving 600 to scroll; five or fewer fit without scrolling.
  scroller->content = Rect(*content, {0, 0}, {kTileWidth * static_cast<float>(count), 220});
  return scroller;
}

// One tile of a list: its button, highlighter, padlock and price label.
template <typename Tile>
Tile* MakeTile(const std::string& name, GameObject& content, int id, int count) {
  // Centres the row on the content, since positions count from the parent's centre. With four
  // tiles the ids 0 to 3 land at -300, -100, 100 and 300, and the outer edges at 390 stay inside
  // the half width of 400.
  const float x = (static_cast<float>(id) - static_cast<float>(count - 1) * 0.5f) * kTileWidth;
  engine::Button* button = MakeButton(name, content, {x, 0}, {180, 200});
  GameObject& object = button->GetGameObject();
  auto* tile = object.AddComponent<Tile>();
  tile->id = id;
  GameObject* highlighter = Child("Highlighter", object);
  // No size is given, so the highlighter stretches over the whole tile.
  Rect(*highlighter);
  tile->highlighter = highlighter;
  GameObject* locked = Child("Locked", object);
  Rect(*locked, {0, 40}, {60, 60});
  tile->locked = locked;
  tile->price = Label("Price", object, {0, -70});
  // Attached last, when the id, highlighter, padlock and price are in place, so a click finds a
  // complete tile.
  button->onClick.Add(tile, &Tile::Clicked);
  return tile;
}

// Ids run from 0 to kVehicleCount - 1. The same count sizes the content and centres the tiles, so
// the two uses must stay equal.
void VehicleList(GameObject& main, UserInterface& screens) {
  GameObject* content = nullptr;
  screens.bikeScroller = List("Bikes", main, -650, game::Values::kVehicleCount, content);
  for (int id = 0; id < game::Values::kVehicleCount; ++id)
    MakeTile<game::VehicleButton>("Bike" + std::to_string(id), *content, id, game::Values::kVehicleCount);
}

// Works like the vehicle list, one row lower: that list ends at -760 and this one starts at -770.
void CharacterList(GameObject& main, UserInterface& screens) {
  GameObject* content = nullptr;
  screens.characterScroller = List("Characters", main, -880, game::Values::kCharacterCount, content);
  for (int id = 0; id < game::Values::kCharacterCount; ++id)
    MakeTile<game::CharacterButton>("Character" + std::to_string(id), *content, id, game::Values::kCharacterCount);
}

// The three bars of one figure: now, after the next upgrade, fully upgraded.
void Bars(GameObject& panel, const std::string& name, float y, engine::Ref<engine::Image>& current,
          engine::Ref<engine::Image>& target, engine::Ref<engine::Image>& most) {
  // The three bars share one rectangle and later siblings are drawn on top. Making the longest
  // first keeps the target and current fills visible over it.
  most = FilledImage("Max" + name, panel, {0, y}, {600, 30});
  target = FilledImage("Target" + name, panel, {0, y}, {600, 30});
  current = FilledImage("Current" + name, panel, {0, y}, {600, 30});
}

void VehicleParams(GameObject& main, UserInterface& screens) {
  GameObject* panel = Child("VehicleParams", main);
  screens.vehicleParams = Rect(*panel, {0, 300}, {900, UserInterface::kVehicleParamsOffer});
  Bars(*panel, "Speed", 150, screens.currentSpeed, screens.targetSpeed, screens.maxSpeed);
  Bars(*panel, "Handling", 80, screens.currentHandling, screens.targetHandling, screens.maxHandling);
  game::Shake* diamonds = ShakingButton("UpgradeVehicle", *panel, {-200, -100});
  diamonds->GetGameObject().GetComponent<engine::Button>()->onClick.Add(&screens, [&screens] { screens.UpgradeVehicle(); });
  // The price is a child of the button, so it wobbles along with it.
  screens.vehicleUpgradePrice = Label("UpgradePrice", diamonds->GetGameObject(), {0, -40});
  screens.upgradeVehicleDiamonds = diamonds;
  game::Shake* free = ShakingButton("UpgradeVehicleFree", *panel, {200, -100});
  free->GetGameObject().GetComponent<engine::Button>()->onClick.Add(&screens, &UserInterface::UpgradeVehicleForFree);
  screens.upgradeVehicleFree = free;
}

void CharacterParams(GameObject& main, UserInterface& screens) {
  GameObject* panel = Child("CharacterParams", main);
  screens.characterParams = Rect(*panel, {0, -200}, {900, UserInterface::kCharacterParamsOffer});
  screens.vitality = FilledImage("Vitality", *panel, {0, 120}, {600, 30});
  game::Shake* unlock = ShakingButton("UnlockCharacter", *panel, {-200, -60});
  unlock->GetGameObject().GetComponent<engine::Button>()->onClick.Add(&screens, &UserInterface::UnlockCharacter);
  screens.characterPrice = Label("CharacterPrice", unlock->GetGameObject(), {0, -40});
  screens.unlockCharacter = unlock;
  game::Shake* tryIt = ShakingButton("TryCharacter", *panel, {200, -60});
  tryIt->GetGameObject().GetComponent<engine::Button>()->onClick.Add(&screens, &UserInterface::TryCharacter);
  screens.tryCharacter = tryIt;
}

// Play, or for a locked vehicle the unlock group; the try-for-a-video button beside it. Chase
// levels have their own variants.
void PlayButtons(GameObject& main, UserInterface& screens) {
  // Play, PlayChase and the unlock group occupy the same 400 by 160 spot, so just one of them
  // should be active at a time. The controller receives their objects to make that choice.
  engine::Button* play = MakeButton("Play", main, {0, -400});
  play->onClick.Add(&screens, &UserInterface::Play);
  screens.playLevel = &play->GetGameObject();
  engine::Button* chase = MakeButton("PlayChase", main, {0, -400});
  chase->onClick.Add(&screens, &UserInterface::Play);
  screens.playChase = &chase->GetGameObject();
  GameObject* unlock = Child("UnlockGroup", main);
  Rect(*unlock, {0, -400}, {400, 160});
  // Centred with the default size, the button fills the group exactly. Hiding the group hides the
  // price with it.
  MakeButton("UnlockVehicle", *unlock, {})->onClick.Add(&screens, &UserInterface::UnlockVehicle);
  screens.vehiclePrice = Label("VehiclePrice", *unlock, {0, -60});
  screens.unlockVehicle = unlock;
  for (const char* name : {"TryLevel", "TryChase"}) {
    // Spans 230 to 470 across, which clears the play button's right edge at 200. Both variants
    // share this place and one handler, and differ in the field that receives them.
    engine::Button* tryIt = MakeButton(name, main, {350, -400}, {240, 160});
    tryIt->onClick.Add(&screens, &UserInterface::TryVehicle);
    (std::string(name) == "TryLevel" ? screens.tryLevel : screens.tryChase) = &tryIt->GetGameObject();
  }
}

}  // namespace

void BuildGarage(GameObject& main, UserInterface& screens) {
  screens.level = Label("Level", main, {0, 200}, UserInterface::kLevelPrefix);
  PlayButtons(main, screens);
  VehicleParams(main, screens);
  CharacterParams(main, screens);
  VehicleList(main, screens);
  CharacterList(main, screens);
  GameObject* counter = Child("Diamonds", main);
  Rect(*counter, {380, 880}, {300, 100});
  // The amount text is made before the Diamonds component is added, so it is already there when
  // the component starts.
  Label("Amount", *counter, {});
  counter->AddComponent<game::Diamonds>();
  screens.defColor = engine::Color::White();
  screens.altColor = engine::Color::Yellow();
}

}  // namespace content
