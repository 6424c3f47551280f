#pragma once

#include <string>

#include "engine/engine.hpp"
#include "src/economy/coins_shop.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

class ObjectSizeAdjuster;

// The coin price of one product on the legacy coin menus, drawn once the shop's prices are ready
// and again after every vehicle upgrade and change of the selected bike. The three vehicle
// upgrades show the price of the selected bike's next level. Without a size adjuster the label
// stays empty.
class ProductCoinsPrice : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void UpdatePrice();

  CoinsShop::ProductType productType = CoinsShop::ProductType::JetStart;
  engine::Ref<engine::SpriteFont> spriteFont;
  engine::Ref<ObjectSizeAdjuster> sizeAdjuster;

 private:
  engine::Routine WaitForPrices();
  void Draw();
};

// The coins the rating reward or the video reward pays, as the legacy bridge announces them. The
// bridge's ready flag is raised only by an answer the inert plug-in facade never gives, so here
// the labels are written when their board slides in.
class RewardCoinsAmount : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void SetAmount(int amount);
  void ShowPanel();
  void HidePanel() {}

  engine::Ref<engine::SpriteFont> font;
  engine::Ref<ObjectSizeAdjuster> fontSize;
  int coinsAmount = 50;  // authored; nothing reads it
  std::string prefix;
  std::string suffix;

 protected:
  // The bridge's amount for this label.
  [[nodiscard]] virtual int BridgeAmount() const = 0;

 private:
  engine::Routine WaitForAmounts();
};

class RateMeCoinsAmount : public RewardCoinsAmount {
 protected:
  [[nodiscard]] int BridgeAmount() const override;
};

class VideoCoinsAmount : public RewardCoinsAmount {
 protected:
  [[nodiscard]] int BridgeAmount() const override;
};

// A coin product's padlock: shown while the product is not bought, `objectToUnock` once it is.
class CoinsProductPadlock : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void SetPadlock(CoinsShop::ProductType = CoinsShop::ProductType::JetStart);
  void ShowPanel() { SetPadlock(); }
  void HidePanel() {}

  CoinsShop::ProductType productType = CoinsShop::ProductType::JetStart;
  engine::Ref<engine::GameObject> padlock;
  engine::Ref<engine::GameObject> objectToUnock;

 private:
  engine::Ref<CoinsShop> shop_;
};

}  // namespace game
