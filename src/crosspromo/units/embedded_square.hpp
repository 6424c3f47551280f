#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/video/video_player.hpp"
#include "src/crosspromo/ad_data.hpp"
#include "src/crosspromo/ad_interfaces.hpp"

namespace crosspromo {

class CrossPromoService;

// An embedded-square handle: plays the ad's video on a host object's video player into a
// render texture. At the end of a clip it shows the placement's next ready square
// (`AutoDisplayNextCreation`), loops (`LoopCreationInManualMode`) or hides.
class EmbeddedSquare final : public IAd {
 public:
  using HideHandler = std::function<void(EmbeddedSquare&)>;

  EmbeddedSquare(const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service);
  ~EmbeddedSquare() override;

  bool AutoExecuteImpression = true;
  bool AutoDisplayNextCreation = true;
  bool LoopCreationInManualMode = true;

  engine::Event<>& Shown() override { return shown_; }
  engine::Event<>& Hidden() override { return hidden_; }
  engine::Event<>& ShowFailed() override { return showFailed_; }
  engine::Event<>& Clicked() override { return clicked_; }

  // Not supported: a square needs a texture and a host (the error says so).
  void Show() override;
  void Show(std::shared_ptr<engine::RenderTexture> targetTexture, engine::GameObject* host, HideHandler hideElementDisplayingAdHandler);
  void Click() override;
  void Hide() override;
  void Destroy() override { Hide(); }
  // Runs the impression anew on every call while `AutoExecuteImpression` is off.
  void Impress() override;
  // Shows the placement's next ready square, or hides when none is ready.
  void Next();

  [[nodiscard]] const std::string& AssetUrl() const { return assetUrl_; }
  [[nodiscard]] bool IsDestroyed() const { return isDestroyed_; }
  [[nodiscard]] engine::VideoPlayer* Player() const { return videoPlayer_.Get(); }
  [[nodiscard]] const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo_; }

 private:
  bool CheckUsable() const;
  void Display();
  void OnClipEnded();
  framework::Task<void> RunClick();
  [[nodiscard]] CrossPromoService* Service() const;

  std::string assetUrl_;
  bool isVideo_ = true;
  DisplayedAdInfo currentlyDisplayedAdInfo_;
  bool isDestroyed_ = false;
  engine::Ref<engine::VideoPlayer> videoPlayer_;
  engine::Ref<engine::GameObject> host_;
  std::shared_ptr<engine::RenderTexture> renderTexture_;
  HideHandler hideElementDisplayingAd_;
  bool clickRunning_ = false;
  engine::SubscriptionId clipEnded_ = 0;
  std::weak_ptr<CrossPromoService*> service_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  engine::Event<> shown_{"IAd.Shown"};
  engine::Event<> hidden_{"IAd.Hidden"};
  engine::Event<> showFailed_{"IAd.ShowFailed"};
  engine::Event<> clicked_{"IAd.Clicked"};
};

}  // namespace crosspromo
