/*
 * Menu pieces that switch objects on or off or fill in price labels once outside data is known.
 * Those that depend on the bridge begin with a default, hidden or a set price, then poll a
 * readiness flag in a routine and apply the real value. `ProductButtonActivity` does not poll: it
 * evaluates at once and again on upgrade and vehicle selection events.
 */
#include "src/screens/remote/remote_elements.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace game {

namespace {

constexpr float kPollSeconds = 0.25f;

// Writes `price` into `label`, through the size adjuster when there is one.
void ShowPrice(engine::SpriteFont& label, ObjectSizeAdjuster* adjust, const std::string& price) {
  // The adjuster receives both label and text, so the label is not written here as well.
  if (adjust) adjust->Adjust(label, price);
  else label.text = price;
}

}  // namespace

void HideElement::Awake() {
  // The objects stay hidden until the plug-in manager is ready and `SetActive` can decide.
  for (const engine::Ref<engine::GameObject>& each : theObjects)
    if (engine::GameObject* object = each.Get()) object->SetActive(false);
}

void HideElement::Start() { StartRoutine("WaitForInitialization", WaitForInitialization()); }

engine::Routine HideElement::WaitForInitialization() {
  while (!PluginManager::IsPluginManagerReady()) co_await engine::WaitForSeconds{kPollSeconds};
  SetActive();
}

void HideElement::SetActive() {
  const PluginsBinding* bridge = PluginsBinding::Instance();
  // A missing bridge counts as not in review, so the objects are shown.
  const bool review = bridge && bridge->IsInReview();
  for (const engine::Ref<engine::GameObject>& each : theObjects)
    if (engine::GameObject* object = each.Get()) object->SetActive(!review);
}

void InAppPriceController::Start() {
  // The default price stands in for as long as the bridge has no prices ready.
  if (engine::SpriteFont* label = font.Get()) label->text = defaultPrice;
  StartRoutine("WaitForInitialization", WaitForInitialization());
}

engine::Routine InAppPriceController::WaitForInitialization() {
  while (!PluginsBinding::inAppPricesReady) co_await engine::WaitForSeconds{kPollSeconds};
  SetPrice();
}

void InAppPriceController::SetPrice() {
  engine::SpriteFont* label = font.Get();
  const PluginsBinding* bridge = PluginsBinding::Instance();
  // Without a bridge the label keeps the text it already has.
  if (!label || !bridge) return;
  std::string price = bridge->GetInAppPrice(productType);
  // A price of "0" is taken as no price and replaced by the default.
  if (price == "0") price = defaultPrice;
  ShowPrice(*label, adjust.Get(), price);
}

void GetProductPrice::Awake() {
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
}

void GetProductPrice::Start() {
  text = GetGameObject().GetComponent<engine::SpriteFont>();
  adjust = GetGameObject().GetComponent<ObjectSizeAdjuster>();
  engine::SpriteFont* label = text.Get();
  // The component works on the label of its own object; with none it removes itself and returns
  // before the polling routine is started.
  if (!label) {
    engine::Destroy(this);
    return;
  }
  label->text = defaultPrice;
  StartRoutine("WaitForInitialization", WaitForInitialization());
}

engine::Routine GetProductPrice::WaitForInitialization() {
  while (!PluginsBinding::inAppPricesReady) co_await engine::WaitForSeconds{kPollSeconds};
  SetPrice();
}

void GetProductPrice::SetPrice() {
  engine::SpriteFont* label = text.Get();
  if (!label) return;
  const PluginsBinding* bridge = PluginsBinding::Instance();
  std::string price = bridge ? bridge->GetInAppPrice(typeProduct) : std::string();
  // A missing bridge yields an empty price, so it ends in the default just as an empty or "0"
  // answer does.
  if (price.empty() || price == "0") price = defaultPrice;
  ShowPrice(*label, adjust.Get(), price);
}

void RateButton::Awake() {
  // Hidden until the routine or an event calls `ShowPanel`, so a button that is no longer due does
  // not flash up at the start.
  if (engine::GameObject* object = button.Get()) object->SetActive(false);
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
}

void RateButton::Start() {
  // Success and failure take the same path, because `ShowPanel` decides from the stored flag and
  // not from which event came.
  PluginManager::RateThisAppSuccessEvent.Add(this, [this] { ShowPanel(); });
  PluginManager::RateThisAppFailEvent.Add(this, [this] { ShowPanel(); });
  StartRoutine("WaitForInitialization", WaitForInitialization());
}

engine::Routine RateButton::WaitForInitialization() {
  while (!PluginManager::IsPluginManagerReady()) co_await engine::WaitForSeconds{kPollSeconds};
  ShowPanel();
}

void RateButton::ShowPanel() {
  // A key that was never stored reads as 0 and shows the button; only a stored 1 hides it.
  if (engine::GameObject* object = button.Get()) object->SetActive(engine::Settings::GetInt(kRewardKey, 0) != 1);
}

// Runs again after every upgrade; the garage's change of the selected vehicle comes with the
// economy's garage.
void ProductButtonActivity::Start() {
  // Sets the state once now, since the events below report only later changes.
  ChangeActivityState();
  if (VehicleUpgrades* upgrades = VehicleUpgrades::Instance())
    upgrades->UpgradeVehicleEvent.Add(this, [this] { ChangeActivityState(); });
  // Every change of the selected bike too.
  if (UIVehiclesController* garage = UIVehiclesController::Instance())
    garage->UIVehicleChangeEvent.Add(this, [this] { ChangeActivityState(); });
}

void ProductButtonActivity::ChangeActivityState() {
  using Parameter = VehicleUpgrades::ParameterType;
  Parameter parameter = Parameter::Speed;
  switch (product) {
    case ProductType::DoubleYourCoins: DeactiveObjects(); return;
    case ProductType::UpgradeSpeed: parameter = Parameter::Speed; break;
    case ProductType::UpgradeHandling: parameter = Parameter::Handling; break;
    case ProductType::UpgradeBraking: parameter = Parameter::Braking; break;
    // Other products return without a switch, so their objects keep their present state.
    default: return;
  }
  const VehicleUpgrades* upgrades = VehicleUpgrades::Instance();
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  // The answer is for the vehicle now selected in the garage. If either controller is missing, the
  // upgrade counts as unavailable and the objects are switched off.
  const bool available = upgrades && garage && upgrades->CheckUpgradeAvaibalility(garage->Vehicle(), parameter);
  Switch(available);
}

void ProductButtonActivity::Switch(bool on) {
  bool any = false;
  for (const engine::Ref<engine::GameObject>& each : listToDeactiveWhenBought)
    if (engine::GameObject* object = each.Get()) {
      object->SetActive(on);
      any = true;
    }
  // Falls back to the component's own object when the list is empty or holds only empty
  // references.
  if (!any) GetGameObject().SetActive(on);
}

}  // namespace game
