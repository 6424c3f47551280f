/*
 * Lets the player choose a paint for the selected bike, buying it with coins if needed, and keeps
 * the choice in the settings per vehicle. At startup the paint buttons are gathered, the garage
 * entries get their stored or default colours, and the controller subscribes to selection changes.
 * A tap arrives as a collider, is resolved to a paint, and then flows through SetColor to the
 * material and the settings. Stored colours are matched back to buttons by value, so no paint
 * index is saved.
 */
#include "src/economy/colors_controller.hpp"

#include "engine/physics/collider.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

namespace {

const char* const kChannels[] = {"PaintColorR", "PaintColorG", "PaintColorB"};

void PlayAlternative() {
  if (SoundController* sounds = SoundController::Instance()) sounds->PlaySound(SoundController::SoundType::ButtonAlternative);
}

void Paint(const UIVehicleComponent* entry, engine::Color color) {
  if (entry && entry->paintMaterial) entry->paintMaterial->color = color;
}

}  // namespace

void ColorComponent::SetSpriteColor(engine::Color color) {
  targetColor = engine::Color{color.r, color.g, color.b, 1.0f};
  if (auto* sprite = GetGameObject().GetComponent<engine::Sprite>()) sprite->color = targetColor;
}

bool ColorsController::SameColor(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// A channel that was never saved reads as −1, which lies at least 1 away from any paint channel in
// 0 to 1, so an unpainted bike matches no button and falls back to the default paint.
engine::Color ColorsController::StoredColor(PlayerVehicleType vehicle) {
  const std::string stem = PlayerVehicleTypeName(vehicle);
  return engine::Color{engine::Settings::GetFloat(stem + kChannels[0], -1.0f),
                       engine::Settings::GetFloat(stem + kChannels[1], -1.0f),
                       engine::Settings::GetFloat(stem + kChannels[2], -1.0f), 1.0f};
}

void ColorsController::Awake() {
  for (ColorComponent* paint : GetGameObject().GetComponentsInChildren<ColorComponent>(true)) {
    // SameColor compares alpha too and StoredColor returns alpha 1, so a paint left with another
    // alpha would never match its saved colour.
    paint->paintColor.a = 1.0f;
    // colors_ and indexes_ grow together, null colliders included, because ChangeColor uses one
    // index for both.
    colors_.emplace_back(paint);
    indexes_.emplace_back(paint->GetGameObject().GetComponent<engine::Collider>());
    if (ButtonObserver* button = paint->ButtonObs()) button->TouchDown.Add(this, &ColorsController::ChangeColor);
  }
  UIVehiclesController* garage = UIVehiclesController::Instance();
  if (!garage) return;
  ColorComponent* defaultPaint = DefaultPaint();
  for (const engine::Ref<UIVehicleComponent>& ref : garage->vehicles) {
    const UIVehicleComponent* entry = ref.Get();
    if (!entry) continue;
    const engine::Color stored = StoredColor(entry->vehicleType);
    const ColorComponent* match = nullptr;
    for (const engine::Ref<ColorComponent>& paint : colors_)
      if (paint.Get() && SameColor(paint->paintColor, stored)) match = paint.Get();
    if (match) {
      // The button's own colour is used rather than the stored floats, which may differ from it by
      // a tiny amount.
      Paint(entry, match->paintColor);
    } else if (defaultPaint) {
      defaultPaint->SetSpriteColor(entry->defaultColor);
      Paint(entry, entry->defaultColor);
    }
  }
  garage->UIVehicleChangeEvent.Add(this, &ColorsController::OnVehicleChanged);
}

ColorComponent* ColorsController::DefaultPaint() const {
  for (const engine::Ref<ColorComponent>& paint : colors_)
    if (paint.Get() && paint->isDefault) return paint.Get();
  return nullptr;
}

void ColorsController::OnVehicleChanged() {
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  if (!garage) return;
  const engine::Color stored = StoredColor(garage->Vehicle());
  ColorComponent* defaultPaint = DefaultPaint();
  // The default button previews the selected bike's own colour, so it is recoloured on each
  // selection, even when a bought paint is in use.
  if (defaultPaint)
    if (const UIVehicleComponent* entry = garage->VehicleEntry()) defaultPaint->SetSpriteColor(entry->defaultColor);
  for (const engine::Ref<ColorComponent>& paint : colors_)
    if (paint.Get() && SameColor(paint->paintColor, stored)) return MoveIndicator(*paint.Get());
  // A bike saved with its own default colour usually equals no paint button, so the marker goes to
  // the default one.
  if (defaultPaint) MoveIndicator(*defaultPaint);
}

void ColorsController::ChangeColor(engine::Collider* collider) {
  if (!collider) return;
  ColorComponent* paint = nullptr;
  // The loop stops at the first paint found.
  for (std::size_t i = 0; i < indexes_.size() && !paint; ++i)
    if (indexes_[i].Get() == collider) paint = colors_[i].Get();
  if (!paint) return;
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  const UIVehicleComponent* entry = garage ? garage->VehicleEntry() : nullptr;
  CoinsShop* shop = CoinsShop::Instance();
  if (paint->isDefault) {
    PlayAlternative();
    // The bike's own colour is applied and saved here, not the button's paintColor.
    if (entry) SetColor(entry->defaultColor);
  } else if (shop && shop->IsProductUnlocked(paint->colorType)) {
    PlayAlternative();
    SetColor(paint->paintColor);
  } else {
    if (!shop) return;
    // The price and the stored paint go into one write group.
    engine::Settings::WriteGroup group;
    // A refused purchase returns before anything is painted, saved or marked, so the previous
    // choice stays in place.
    if (!shop->UnlockProductWithResult(paint->colorType)) return;
    paint->UnlockObjectIfBought();
    SetColor(paint->paintColor);
  }
  MoveIndicator(*paint);
}

void ColorsController::SetColor(engine::Color color) {
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  Paint(garage ? garage->VehicleEntry() : nullptr, color);
  SaveColor(color);
}

void ColorsController::SaveColor(engine::Color color) const {
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  if (!garage) return;
  const std::string stem = PlayerVehicleTypeName(garage->Vehicle());
  // The three channels belong to one colour and are grouped. During a purchase this group opens
  // inside the one ChangeColor already holds.
  engine::Settings::WriteGroup group;
  engine::Settings::SetFloat(stem + kChannels[0], color.r);
  engine::Settings::SetFloat(stem + kChannels[1], color.g);
  engine::Settings::SetFloat(stem + kChannels[2], color.b);
}

void ColorsController::MoveIndicator(const ColorComponent& paint) {
  if (engine::Transform* marker = indicator.Get()) marker->SetPosition(paint.GetTransform().Position());
}

}  // namespace game
