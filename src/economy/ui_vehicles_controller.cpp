/*
 * Runs the garage's bike selection. Entry buttons, arrows and the panel messages all end in
 * SetVehicle, which moves the browsing index and brings the model, strip, marker, controls, price
 * and parameter bars in line with it. The browsing index is separate from the saved bike, which is
 * only read here and is where Start and ShowPanel return to. The models component keeps its own
 * index of the shown child and changes it only when a valid target is found.
 */
#include "src/economy/ui_vehicles_controller.hpp"

#include <string>

#include "engine/physics/collider.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicle_parameters.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

namespace {

constexpr const char* kPriceRoutine = "WritePrice";

// Keeps one slot per object, empty where the object or its side board is missing, so slot i
// belongs to object i. SetObjects pairs the two lists by that index.
std::vector<engine::Ref<SideMenuSliding>> SideBoardsOf(const std::vector<engine::Ref<engine::GameObject>>& objects) {
  std::vector<engine::Ref<SideMenuSliding>> boards;
  boards.reserve(objects.size());
  for (const engine::Ref<engine::GameObject>& ref : objects)
    boards.emplace_back(ref.Get() ? ref->GetComponent<SideMenuSliding>() : nullptr);
  return boards;
}

// Slides the control out or in when it has a side board, else switches it.
void ShowControl(engine::GameObject* control, SideMenuSliding* board, bool shown) {
  // A side board takes precedence: the object itself is then left active and only slides.
  if (board) {
    if (shown) board->ShowBoard();
    else board->HideBoard();
  } else if (control) {
    control->SetActive(shown);
  }
}

}  // namespace

engine::Ref<UIVehiclesController> UIVehiclesController::instance_;
engine::Ref<UIVehicleModels> UIVehicleModels::instance_;

UIVehiclesController* UIVehiclesController::Instance() { return CachedInstance(instance_); }

void UIVehiclesController::Awake() {
  lockedObjectsSlide = SideBoardsOf(lockedObjects);
  unlockedObjectsSlide = SideBoardsOf(unlockedObjects);
  for (const engine::Ref<UIVehicleComponent>& ref : vehicles) {
    UIVehicleComponent* entry = ref.Get();
    // A missing entry still adds an empty slot, so a collider's position here is the entry index
    // that ChangeVehicle hands to SetVehicle.
    indexes_.emplace_back(entry ? entry->GetGameObject().GetComponent<engine::Collider>() : nullptr);
    ButtonObserver* button = entry ? entry->ButtonObs() : nullptr;
    if (button) button->TouchUp.Add(this, &UIVehiclesController::ChangeVehicle);
    buttons.emplace_back(button);
  }
  // A release without a collider cancels a press (the strip releases every button so): it
  // turns no page.
  if (ButtonObserver* previous = previousButton.Get())
    previous->TouchUp.Add(this, [this](engine::Collider* source) { if (source) PreviousVehicle(source); });
  if (ButtonObserver* next = nextButton.Get())
    next->TouchUp.Add(this, [this](engine::Collider* source) { if (source) NextVehicle(source); });
  if (ScrollerHorizontal* strip = scroller.Get())
    strip->eventIgnoreButtonsEvent.Add(this, &UIVehiclesController::SetIgnoreButtons);
  // An adjuster that is already set is kept; otherwise the one on the price label's object is
  // used, if there is one.
  if (!vehiclePriceAdjust && vehiclePrice) vehiclePriceAdjust = vehiclePrice->GetGameObject().GetComponent<ObjectSizeAdjuster>();
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
  RegisterMessage("HidePanel", [this](std::string_view) { HidePanel(); });
  // A saved index without an entry leaves the selection on entry 0.
  if (Entry(Values::vehicle.Value())) actualIndex_ = Values::vehicle.Value();
}

void UIVehiclesController::Start() {
  // The selection relies on the model list and the full-bar values, which their components fill in
  // Awake.
  if (!vehicles.empty()) SetVehicle(Values::vehicle.Value(), false);
}

// Gives null both for an index outside the list and for an empty slot, so callers have to check
// the result.
UIVehicleComponent* UIVehiclesController::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(vehicles.size())) return nullptr;
  return vehicles[static_cast<std::size_t>(index)].Get();
}

PlayerVehicleType UIVehiclesController::Vehicle() const {
  if (const UIVehicleComponent* entry = Entry(actualIndex_)) return entry->vehicleType;
  return static_cast<PlayerVehicleType>(Values::vehicle.Value());
}

std::string UIVehiclesController::VehicleResourcesName() const {
  const UIVehicleComponent* entry = Entry(actualIndex_);
  return entry ? entry->resourcesName : std::string();
}

UIVehicleComponent* UIVehiclesController::ActualVehicle() const {
  UIVehicleComponent* entry = Entry(Values::selectedVehicle);
  // An empty list gives null without a warning; only a list that lacks the selected entry is
  // logged.
  if (!entry && !vehicles.empty())
    engine::Debug::LogWarning("UIVehiclesController: no garage entry for the selected vehicle " +
                              std::to_string(Values::selectedVehicle));
  return entry;
}

void UIVehiclesController::SetVehicle(int index, bool ignoreSave) {
  UIVehicleComponent* entry = Entry(index);
  if (!entry) {
    engine::Debug::LogWarning("UIVehiclesController.SetVehicle: no entry " + std::to_string(index) + "; nothing selected");
    return;
  }
  // Set before the change event is raised, because Vehicle and VehicleEntry answer from this index
  // and listeners may ask them.
  actualIndex_ = index;
  if (UIVehicleModels* models = UIVehicleModels::Instance()) models->Set(entry->uiVehicleModel.Get());
  if (ScrollerHorizontal* strip = scroller.Get()) strip->ScrollToPostoionInX(&entry->GetTransform());
  if (engine::Transform* marker = indicator.Get()) {
    marker->SetParent(&entry->GetTransform());
    // Clearing the local position after the change of parent puts the marker on the new entry's
    // origin.
    marker->SetLocalPosition(engine::Vector3{});
  }
  const CoinsShop* shop = CoinsShop::Instance();
  // Without a shop the bike counts as locked.
  SetObjects(shop && shop->IsProductUnlocked(entry->GetProductType()));
  StartRoutine(kPriceRoutine, WritePrice(index));
  UIVehicleChangeEvent.Raise();
  if (UIVehicleParameters* bars = UIVehicleParameters::Instance()) bars->SetVehicleParameters(entry->vehicleType);
  // Stores the name only. Values::vehicle stays as it was, so browsing does not change the bike in
  // use.
  if (!ignoreSave) engine::Settings::SetString(kLastVehicleKey, PlayerVehicleTypeName(entry->vehicleType));
}

void UIVehiclesController::UnlockCurrentVehicle() {
  UIVehicleComponent* entry = Entry(actualIndex_);
  CoinsShop* shop = CoinsShop::Instance();
  if (!entry || !shop) return;
  // Buying an owned bike again would only take the coins.
  if (shop->IsProductUnlocked(entry->GetProductType())) return;
  // A purchase that fails leaves the padlock and the controls as they were.
  if (!shop->UnlockProductWithResult(entry->GetProductType())) return;
  entry->UnlockObjectIfBought();
  SetObjects(true);
}

void UIVehiclesController::ChangeVehicle(engine::Collider* collider) {
  // A cancelled press arrives with a null collider, which would otherwise match the first empty
  // slot in the list and select that index.
  if (ignoreButtons || !collider) return;
  PlaySound(true);
  for (std::size_t i = 0; i < indexes_.size(); ++i)
    if (indexes_[i].Get() == collider) return SetVehicle(static_cast<int>(i), false);
}

void UIVehiclesController::PreviousVehicle(engine::Collider*) {
  if (vehicles.empty()) return;
  PlaySound(false);
  // Wraps at the front: with ten entries, going back from 0 selects 9.
  SetVehicle(actualIndex_ - 1 < 0 ? static_cast<int>(vehicles.size()) - 1 : actualIndex_ - 1, false);
}

void UIVehiclesController::NextVehicle(engine::Collider*) {
  if (vehicles.empty()) return;
  PlaySound(false);
  // Wraps at the end: with ten entries, (9 + 1) % 10 selects 0. The check for an empty list also
  // prevents a modulo by zero.
  SetVehicle((actualIndex_ + 1) % static_cast<int>(vehicles.size()), false);
}

void UIVehiclesController::SetIgnoreButtons(bool ignore) {
  // The strip repeats its notification every frame it runs; only a change releases the buttons,
  // so a press is not cancelled while the strip rests.
  if (ignore == ignoreButtons) return;
  // The flag changes before the buttons are released, so ChangeVehicle already sees the new state
  // while they are.
  ignoreButtons = ignore;
  for (const engine::Ref<ButtonObserver>& ref : buttons)
    if (ButtonObserver* button = ref.Get()) button->OnTouchUp(nullptr);
}

engine::Routine UIVehiclesController::WritePrice(int index) {
  // The shop is looked up once, so the wait searches nothing per frame.
  const engine::Ref<CoinsShop> shop(CoinsShop::Instance());
  while (shop && !shop->pricesReady) co_await engine::EndOfFrame{};
  // Entry and label are looked up only after the wait, which can last many frames, and the shop is
  // checked again for the same reason.
  const UIVehicleComponent* entry = Entry(index);
  engine::SpriteFont* label = vehiclePrice.Get();
  if (!entry || !shop || !label) co_return;
  const std::string text = DisplayFormat::N0(shop->GetPrice(entry->GetProductType()));
  if (ObjectSizeAdjuster* adjust = vehiclePriceAdjust.Get()) adjust->Adjust(*label, text);
  else label->text = text;
}

void UIVehiclesController::ShowPanel() {
  if (ScrollerHorizontal* strip = scroller.Get()) strip->ShowScroller();
  // Drops whatever was browsed before the panel was hidden; HidePanel itself leaves the selection
  // alone.
  if (!vehicles.empty()) SetVehicle(Values::vehicle.Value(), false);
}

void UIVehiclesController::HidePanel() {
  if (ScrollerHorizontal* strip = scroller.Get()) strip->HideScroller();
}

// Both lists are updated on each call, with opposite states. An object with no slot in the side
// board list is simply switched on or off.
void UIVehiclesController::SetObjects(bool isBought) {
  for (std::size_t i = 0; i < lockedObjects.size(); ++i)
    ShowControl(lockedObjects[i].Get(), i < lockedObjectsSlide.size() ? lockedObjectsSlide[i].Get() : nullptr, !isBought);
  for (std::size_t i = 0; i < unlockedObjects.size(); ++i)
    ShowControl(unlockedObjects[i].Get(), i < unlockedObjectsSlide.size() ? unlockedObjectsSlide[i].Get() : nullptr, isBought);
}

void UIVehiclesController::PlaySound(bool alternative) const {
  if (SoundController* sounds = SoundController::Instance())
    sounds->PlaySound(alternative ? SoundController::SoundType::ButtonAlternative : SoundController::SoundType::Button);
}

UIVehicleModels* UIVehicleModels::Instance() { return CachedInstance(instance_); }

void UIVehicleModels::Awake() {
  instance_ = this;
  for (engine::Transform* child : GetTransform().Children()) {
    // Models are numbered in child order, which is the numbering Set(int) and Index use.
    uiVehicles_.emplace_back(&child->GetGameObject());
    child->GetGameObject().SetActive(false);
  }
}

void UIVehicleModels::Set(engine::GameObject* target) {
  for (std::size_t i = 0; i < uiVehicles_.size(); ++i) {
    // A null target never matches, not even an emptied slot, and ends in the warning. Nothing is
    // hidden before a match is found, so a wrong target leaves the shown model in place.
    if (uiVehicles_[i].Get() != target || !target) continue;
    // Hiding comes before showing, so choosing the model already on display leaves it visible.
    if (engine::GameObject* shown = uiVehicles_[static_cast<std::size_t>(index_)].Get()) shown->SetActive(false);
    index_ = static_cast<int>(i);
    target->SetActive(true);
    return;
  }
  engine::Debug::LogWarning("UIVehicleModels.Set: the target is not one of the garage models; nothing shown");
}

void UIVehicleModels::Set(int id) {
  if (id < 0 || id >= static_cast<int>(uiVehicles_.size()))
    return engine::Debug::LogWarning("UIVehicleModels.Set: no model " + std::to_string(id) + "; nothing shown");
  // An emptied slot passes null on and is logged by the other overload.
  Set(uiVehicles_[static_cast<std::size_t>(id)].Get());
}

}  // namespace game
