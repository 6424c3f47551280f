#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "src/crosspromo/ad_data.hpp"
#include "src/crosspromo/ad_interfaces.hpp"

namespace crosspromo {

class CrossPromoService;

// What banner, interstitial and rewarded handles share: an identifier, the local copies of
// the host page and content file, the shown ad's description, the four events and the
// impression and click steps. A destroyed handle reports the disposed error through
// `Exceptions::Throw` and refuses the operation.
class WebViewAd : public IAd {
 public:
  WebViewAd(AdUnit unit, const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service);

  engine::Event<>& Shown() override { return shown_; }
  engine::Event<>& Hidden() override { return hidden_; }
  engine::Event<>& ShowFailed() override { return showFailed_; }
  engine::Event<>& Clicked() override { return clicked_; }

  void Click() override;
  // The first call per handle runs the impression chain; later calls do nothing.
  void Impress() override;
  // The native side's answer to a show: success records the impression and raises `Shown`.
  void Executed(bool success);

  [[nodiscard]] const std::string& Identifier() const { return identifier_; }
  [[nodiscard]] bool IsDestroyed() const { return isDestroyed_; }
  [[nodiscard]] const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo_; }
  [[nodiscard]] const std::string& LocalHostAssetUrl() const { return localHostAssetUrl_; }
  [[nodiscard]] const std::string& LocalContentAssetUrl() const { return localContentAssetUrl_; }

  void MarkDestroyed() { isDestroyed_ = true; }

 protected:
  // False (with the disposed error reported) once destroyed.
  bool CheckUsable() const;
  // `{"$asset_path_0$":"<local content path>"}`.
  [[nodiscard]] std::string DisplayContent() const;
  [[nodiscard]] CrossPromoService* Service() const;

  AdUnit unit_;
  bool isDestroyed_ = false;
  bool impressionTracked_ = false;
  std::string identifier_;
  std::string localHostAssetUrl_;
  std::string localContentAssetUrl_;
  DisplayedAdInfo currentlyDisplayedAdInfo_;
  std::weak_ptr<CrossPromoService*> service_;
  engine::Event<> shown_{"IAd.Shown"};
  engine::Event<> hidden_{"IAd.Hidden"};
  engine::Event<> showFailed_{"IAd.ShowFailed"};
  engine::Event<> clicked_{"IAd.Clicked"};

 private:
  framework::Task<void> RunClick();
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace crosspromo
