#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/economy/player_vehicle_type.hpp"

namespace engine {
class Collider;
class SpriteFont;
}  // namespace engine

namespace game {

class ButtonObserver;
class ObjectSizeAdjuster;
class ScrollerHorizontal;
class SideMenuSliding;
class UIVehicleComponent;

// The chooser of the coin garage: the selected entry, its model, the marker, the controls for a
// locked or an unlocked bike, and a notification on every selection. The screen flow reaches the
// entry of its own selection (`Values.selectedVehicle`) through `ActualVehicle`; the run rides
// the saved `Values.vehicle`, so the chooser's browsing index never starts a run by itself.
// "LastVehicle" keeps the name of the last selection (written, never read).
class UIVehiclesController : public engine::Component {
 public:
  static UIVehiclesController* Instance();

  // Collects the entries' colliders and buttons and follows the buttons, the arrows and the
  // strip's ignore-buttons notification. The selection starts on the saved bike, so the garage
  // is dressed on the bike in use before the first frame.
  void Awake() override;
  // Selects the saved bike.
  void Start() override;

  // The selected entry's bike; the saved bike while there are no entries.
  [[nodiscard]] PlayerVehicleType Vehicle() const;
  [[nodiscard]] std::string VehicleResourcesName() const;
  // The entry of the screen flow's selection; none outside the list (logged).
  [[nodiscard]] UIVehicleComponent* ActualVehicle() const;
  // The selected entry (the one `Vehicle` names); the paint and wheel choosers paint, dress and
  // store this one, so the bike shown and the keys written never differ.
  [[nodiscard]] UIVehicleComponent* VehicleEntry() const { return Entry(actualIndex_); }

  // Selects entry `index`: model, strip position, marker, controls, coin price, the change
  // event; stores "LastVehicle" unless `ignoreSave`. An index outside the list is logged and
  // changes nothing.
  void SetVehicle(int index, bool ignoreSave);
  // Buys the selected bike with coins, once: a bike already bought costs nothing again.
  void UnlockCurrentVehicle();
  void ChangeVehicle(engine::Collider* collider);
  void PreviousVehicle(engine::Collider* collider = nullptr);
  void NextVehicle(engine::Collider* collider = nullptr);
  // The strip's ignore-buttons notification: keeps the flag and, when it changes, releases every
  // entry button.
  void SetIgnoreButtons(bool ignore);
  // The board holding the chooser slid in: show the strip and select the saved bike again.
  void ShowPanel();
  // The board slid out: stop and centre the strip.
  void HidePanel();
  // The locked-bike controls slide out (or switch off, without a side board) and the unlocked
  // ones in, or the reverse.
  void SetObjects(bool isBought);

  [[nodiscard]] int ActualIndex() const { return actualIndex_; }

  engine::Event<> UIVehicleChangeEvent{"UIVehicleChangeEvent"};
  std::vector<engine::Ref<UIVehicleComponent>> vehicles;
  std::vector<engine::Ref<ButtonObserver>> buttons;
  engine::Ref<ButtonObserver> previousButton;
  engine::Ref<ButtonObserver> nextButton;
  engine::Ref<engine::Transform> indicator;
  std::vector<engine::Ref<engine::GameObject>> lockedObjects;
  std::vector<engine::Ref<engine::GameObject>> unlockedObjects;
  engine::Ref<ScrollerHorizontal> scroller;  // the entry strip
  engine::Ref<engine::SpriteFont> vehiclePrice;
  engine::Ref<ObjectSizeAdjuster> vehiclePriceAdjust;  // the price label's own, when it has one
  // The side board of each control object, or none (same order as the objects).
  std::vector<engine::Ref<SideMenuSliding>> lockedObjectsSlide;
  std::vector<engine::Ref<SideMenuSliding>> unlockedObjectsSlide;
  bool ignoreButtons = false;

  static constexpr const char* kLastVehicleKey = "LastVehicle";

 private:
  [[nodiscard]] UIVehicleComponent* Entry(int index) const;
  void PlaySound(bool alternative) const;
  // Writes the selected bike's coin price once the shop's prices are ready.
  engine::Routine WritePrice(int index);

  static engine::Ref<UIVehiclesController> instance_;
  std::vector<engine::Ref<engine::Collider>> indexes_;
  int actualIndex_ = 0;
};

// The garage's bike models: exactly one of its direct children is shown.
class UIVehicleModels : public engine::Component {
 public:
  static UIVehicleModels* Instance();

  // Collects the children and hides them all.
  void Awake() override;
  // Shows `target` (one of the children) instead of the shown model; anything else is logged.
  void Set(engine::GameObject* target);
  void Set(int id);

  [[nodiscard]] int Index() const { return index_; }
  [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Models() const { return uiVehicles_; }

 private:
  static engine::Ref<UIVehicleModels> instance_;
  std::vector<engine::Ref<engine::GameObject>> uiVehicles_;
  int index_ = 0;
};

}  // namespace game
