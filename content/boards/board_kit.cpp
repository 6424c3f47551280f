/*
 * Assembles menu boards from small pieces: an object under a parent, then its sprite, collider and
 * behaviour components, with the behaviours' fields pointed at the objects just made. BoardsRoot
 * comes first, since it hands back the overlay that Board stores in the boards made after it.
 * Button is the shared base: LevelChooser and TrafficSlider build on it and rely on the
 * ButtonObserver and BoxCollider it attaches. Nothing is kept between calls, so the finished
 * object tree and the returned pointers are the whole result.
 */
#include "content/boards/board_kit.hpp"

#include "content/gui/world_gui.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "src/run/presentation/sound_indicators_changer.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/screens/boards/choose_level_entry.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/button_effect.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/screens/widgets/black_tex_controller.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"
#include "src/touchui/touch_observer.hpp"

namespace content::board_kit {

namespace {

using engine::GameObject;

// Beside the world-space GUI's rig, in the GUI camera's view.
constexpr engine::Vector3 kBoardsOrigin{0.0f, -500.0f, 1.0f};
// Twelve units up from the root's centre. Boards use the whole point as their out position, while
// level panels take just its y and keep their own x.
constexpr engine::Vector2 kParked{0.0f, 12.0f};
constexpr engine::Vector3 kButtonSize{1.6f, 0.6f, 0.1f};
constexpr float kOverlayAlpha = 0.6f;
// LevelChooser also derives the second panel's first level from this: 10 + 1 = 11.
constexpr int kLevelsPerPanel = 10;

GameObject* Child(const std::string& name, GameObject& parent, engine::Vector2 at = {}) {
  GameObject* object = GameObject::Create(name, &parent.GetTransform());
  object->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
  return object;
}

// Makes a sliding panel with ten level buttons, numbered upwards from firstLevel. The out position
// differs from the in position in y alone, so the panel travels vertically.
game::SideMenuSliding* Panel(const std::string& name, GameObject& board, int firstLevel, engine::Vector2 in) {
  GameObject* panel = Child(name, board);
  auto* side = panel->AddComponent<game::SideMenuSliding>();
  side->posIn = in;
  side->posOut = {in.x, kParked.y};
  for (int i = 0; i < kLevelsPerPanel; ++i) {
    const int level = firstLevel + i;
    // Two rows of five, filled left to right: i % 5 picks the column and i / 5 the row. For i = 7
    // on the first panel this is "Level8" at x = -3 + 1.5 * 2 = 0 and y = 1 - 1.5 * 1 = -0.5. The
    // level number is carried by the object's name, so the name format must not change on its own.
    GameObject* entryObject = Button("Level" + std::to_string(level), *panel, {-3.0f + 1.5f * static_cast<float>(i % 5), 1.0f - 1.5f * static_cast<float>(i / 5)});
    auto* entry = entryObject->AddComponent<game::ChooseLevelEntry>();
    entry->greenBox = Child("GreenBox", *entryObject);
    entry->unlockforfree = Child("UnlockForFree", *entryObject);
    entry->numberFont = Label("Number", *entryObject, {0.0f, 0.15f});
    entry->scoreFont = Label("Score", *entryObject, {0.0f, -0.2f});
  }
  return side;
}

}  // namespace

// The overlay is an output: whatever the caller's pointer held is replaced by the new controller.
// The dimming object is created before any board is added under the root.
GameObject* BoardsRoot(GameObject& parent, game::BlackTexController*& overlay) {
  GameObject* root = Child("Boards", parent);
  root->GetTransform().SetPosition(kBoardsOrigin);
  root->AddComponent<game::TouchObserver>()->guiCamera = nullptr;
  GameObject* dim = Child("BlackTex", *root);
  dim->AddComponent<engine::Sprite>()->SetSize({40.0f, 20.0f});
  overlay = dim->AddComponent<game::BlackTexController>();
  return root;
}

// The board's in position is the root's own origin, so boards sharing a root slide to the same
// place. They also share the one overlay passed in.
game::MenuBoardSliding* Board(const std::string& name, GameObject& root, game::BlackTexController* overlay) {
  GameObject* object = Child(name, root);
  auto* board = object->AddComponent<game::MenuBoardSliding>();
  board->posIn = {0.0f, 0.0f};
  board->posOut = kParked;
  board->backgroundToShow = overlay;
  board->backgroundAlpha = kOverlayAlpha;
  return board;
}

// The sprite and the collider take the same width and height, so the touchable area matches the
// picture. Callers fetch the ButtonObserver from the returned object to wire up events, so it has
// to be attached before returning.
GameObject* Button(const std::string& name, GameObject& parent, engine::Vector2 at) {
  GameObject* object = Child(name, parent, at);
  object->AddComponent<engine::Sprite>()->SetSize({kButtonSize.x, kButtonSize.y});
  object->AddComponent<engine::BoxCollider>()->size = kButtonSize;
  auto* effect = object->AddComponent<game::ButtonEffect>();
  effect->effectType = game::ButtonEffect::EffectType::Scale;
  effect->scaleMultiplier = 0.9f;
  object->AddComponent<game::ButtonObserver>();
  return object;
}

// Both icons sit at the same point above the button's centre, and the changer component receives a
// reference to each.
void SoundIcons(GameObject& button) {
  auto* icons = button.AddComponent<game::SoundIndicatorsChanger>();
  for (const char* name : {"SoundOn", "SoundOff"}) {
    GameObject* icon = Child(name, button, {0.0f, 0.45f});
    icon->AddComponent<engine::Sprite>()->SetSize({0.4f, 0.4f});
    (std::string_view(name) == "SoundOn" ? icons->soundOn : icons->soundOff) = icon;
  }
}

engine::SpriteFont* Label(const std::string& name, GameObject& parent, engine::Vector2 at, const std::string& text) {
  auto* label = Child(name, parent, at)->AddComponent<engine::SpriteFont>();
  label->text = text;
  return label;
}

// Builds the panels, arrows and unlock buttons first, then the ChooseLevel component that refers
// to them. The arrows and unlock buttons hang on the board itself, so they do not move with a
// panel.
game::ChooseLevel* LevelChooser(GameObject& board) {
  GameObject* object = Child("ChooseLevel", board);
  game::SideMenuSliding* first = Panel("Panel1", *object, 1, {0.0f, 0.0f});
  game::SideMenuSliding* second = Panel("Panel2", *object, kLevelsPerPanel + 1, {0.0f, 0.0f});
  // Both panels share one in position, so just the first is marked as being there.
  first->onVisiblePosition = true;
  GameObject* left = Button("ChooseScenarioArrowLeft", board, {-4.5f, 0.0f});
  GameObject* right = Button("ChooseScenarioArrowRight", board, {4.5f, 0.0f});
  Button("UnlockByVideo", board, {-1.0f, -3.5f});
  Button("UnlockByInapp", board, {1.0f, -3.5f});
  auto* chooser = object->AddComponent<game::ChooseLevel>();
  chooser->panel1 = first;
  chooser->panel2 = second;
  chooser->arrowLeftButton = left->GetComponent<game::ButtonObserver>();
  chooser->arrowRightButton = right->GetComponent<game::ButtonObserver>();
  // A level button chooses its level by its object's name.
  for (const game::SideMenuSliding* panel : {first, second})
    for (engine::Transform* child : panel->GetTransform().Children())
      if (auto* button = child->GetGameObject().GetComponent<game::ButtonObserver>())
        button->TouchUp.Add(chooser, &game::ChooseLevel::ButtonLevelChoosed);
  return chooser;
}

// The slider's parts are children of one object, with the edges three units either side of its
// centre and the knob starting between them.
game::HorizontalSlider* TrafficSlider(GameObject& board) {
  GameObject* object = Child("TrafficFlow", board);
  GameObject* area = Button("TrafficArea", *object, {0.0f, 0.0f});
  // Widens the touch area from the standard button size to 6 units, the full distance from -3 to
  // 3, so a touch anywhere between the edges lands on it. The sprite keeps its button size.
  area->GetComponent<engine::BoxCollider>()->size = {6.0f, 1.0f, 0.1f};
  auto* slider = object->AddComponent<game::HorizontalSlider>();
  slider->touchArea = area->GetComponent<game::ButtonObserver>();
  slider->edgeLeft = &Child("EdgeLeft", *object, {-3.0f, 0.0f})->GetTransform();
  slider->edgeRight = &Child("EdgeRight", *object, {3.0f, 0.0f})->GetTransform();
  slider->indicator = &Child("Knob", *object)->GetTransform();
  slider->textValue = Label("Value", *object, {0.0f, 1.0f});
  // The camera is looked up by tag when the slider is built; if none is found, the field keeps its
  // default.
  if (GameObject* camera = GameObject::FindWithTag(kGuiCameraName)) slider->uiCamera = camera->GetComponent<engine::Camera>();
  return slider;
}

void IconsPlacer(GameObject& root) {
  auto* icons = Child("IconsManager", root)->AddComponent<game::IconsManager>();
  icons->patterns.resize(5);
  if (GameObject* camera = GameObject::FindWithTag(kGuiCameraName)) icons->guiCamera = camera->GetComponent<engine::Camera>();
}

}  // namespace content::board_kit
