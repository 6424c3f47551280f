#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/render/sprite.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/player_vehicle_type.hpp"
#include "src/economy/product_button.hpp"

namespace engine {
class Collider;
}

namespace game {

class ButtonObserver;

// One paint button of the garage: a paint bought once with coins, or the default paint that gives
// each bike its own colour.
class ColorComponent : public engine::Component {
 public:
  // The button, fetched on first use; a free paint is unlocked then.
  ButtonObserver* ButtonObs() { return button_.Fetch(*this, isFree, colorType, lockObject); }
  void UnlockObjectIfBought() { ProductButton::HidePadlockIfBought(lockObject, colorType); }
  // The sprite shows (r, g, b, 1).
  void SetSpriteColor(engine::Color color);

  bool isDefault = false;
  bool isFree = false;
  engine::Color paintColor = engine::Color::White();
  CoinsShop::ProductType colorType = CoinsShop::ProductType::Color1;
  engine::Ref<engine::GameObject> lockObject;
  engine::Color targetColor = engine::Color::White();

 private:
  ProductButton button_;
};

// The paint chooser of the garage. It paints the coin garage's selected entry and stores the
// colour under that bike's keys (`Vehicle` + "PaintColorR/G/B", −1 when never painted; no alpha
// is stored).
// Colours count as equal when the squared length of their difference is below 1e-10.
class ColorsController : public engine::Component {
 public:
  // Collects the paint buttons, paints every garage entry with its stored colour and follows the
  // garage's selection.
  void Awake() override;

  void ChangeColor(engine::Collider* collider);
  void SetColor(engine::Color color);
  void SaveColor(engine::Color color) const;

  [[nodiscard]] static bool SameColor(engine::Color a, engine::Color b);
  // The stored paint of a bike, alpha 1; (−1, −1, −1, 1) when none.
  [[nodiscard]] static engine::Color StoredColor(PlayerVehicleType vehicle);

  [[nodiscard]] const std::vector<engine::Ref<ColorComponent>>& Colors() const { return colors_; }

  engine::Ref<engine::Transform> indicator;

 private:
  void OnVehicleChanged();
  void MoveIndicator(const ColorComponent& paint);
  [[nodiscard]] ColorComponent* DefaultPaint() const;

  std::vector<engine::Ref<ColorComponent>> colors_;
  std::vector<engine::Ref<engine::Collider>> indexes_;
};

}  // namespace game
