#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

class ObjectSizeAdjuster;

// Switches a set of objects off while the bridge reports review; they stay off until the
// plug-in manager is ready (at once here), then follow the bridge.
class HideElement : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void SetActive();

  std::vector<engine::Ref<engine::GameObject>> theObjects;

 private:
  engine::Routine WaitForInitialization();
};

// A product's store price on a label, `defaultPrice` ("$") until the bridge knows its prices
// (never, here); a price of "0" shows the default.
class InAppPriceController : public engine::Component {
 public:
  void Start() override;
  void SetPrice();

  PluginsBinding::ProductType productType = PluginsBinding::ProductType::SmallestCoinsPack;
  std::string defaultPrice = "$";
  engine::Ref<engine::SpriteFont> font;
  engine::Ref<ObjectSizeAdjuster> adjust;

 private:
  engine::Routine WaitForInitialization();
};

// The same on the own label, written again when its board shows; an empty price or "0" shows
// the default. Without a label the component removes itself.
class GetProductPrice : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void SetPrice();
  void ShowPanel() { SetPrice(); }

  PluginsBinding::ProductType typeProduct = PluginsBinding::ProductType::SmallestCoinsPack;
  std::string defaultPrice = "$";
  engine::Ref<engine::SpriteFont> text;
  engine::Ref<ObjectSizeAdjuster> adjust;

 private:
  engine::Routine WaitForInitialization();
};

// The rate-the-app button, shown until the rating reward has been paid ("RTASE" = 1).
class RateButton : public engine::Component {
 public:
  static constexpr const char* kRewardKey = "RTASE";

  void Awake() override;
  void Start() override;
  void ShowPanel();

  engine::Ref<engine::GameObject> button;

 private:
  engine::Routine WaitForInitialization();
};

// Shows or hides the objects of a shop button by the garage's state: the double-coins pack is
// hidden; a vehicle upgrade shows while the selected vehicle can take it (checked again after
// every upgrade and every change of the selected vehicle).
class ProductButtonActivity : public engine::Component {
 public:
  enum class ProductType { DoubleYourCoins = 0, CoinMagnet = 1, Shield = 2, SmallCar = 3, Nitro = 4, UpgradeSpeed = 5, UpgradeHandling = 6, UpgradeBraking = 7 };

  void Start() override;
  void ChangeActivityState();
  void ActivateObjects() { Switch(true); }
  void DeactiveObjects() { Switch(false); }

  ProductType product = ProductType::DoubleYourCoins;
  std::vector<engine::Ref<engine::GameObject>> listToDeactiveWhenBought;

 private:
  void Switch(bool on);
};

}  // namespace game
