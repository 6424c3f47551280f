#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace sdk {

// The seam between the SDK's ad mechanisms and a concrete ad network. The members are in the
// interface's order; the event names are part of it as written (`VideoCaneceledEvent`).
// Each event is subscribed through its accessor.
class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual engine::Event<>& AdFailEvent() = 0;
  virtual engine::Event<>& EndOfAdEvent() = 0;
  virtual engine::Event<>& InterstitialCachedSuccessfulEvent() = 0;
  virtual engine::Event<>& InterstitialCachedFailEvent() = 0;
  virtual engine::Event<const std::string&>& InterstitialDisplayEvent() = 0;
  virtual engine::Event<>& InterstitialClickedEvent() = 0;
  virtual engine::Event<>& GetInterstitialRequestEvent() = 0;
  virtual engine::Event<>& VideoCachedSuccessfulEvent() = 0;
  virtual engine::Event<>& VideoCachedFailEvent() = 0;
  virtual engine::Event<const std::string&>& VideoDisplayEvent() = 0;
  virtual engine::Event<>& VideoSuccessEvent() = 0;
  virtual engine::Event<const std::string&>& VideoFailEvent() = 0;
  virtual engine::Event<>& VideoCaneceledEvent() = 0;
  virtual engine::Event<>& VideoClickEvent() = 0;
  virtual engine::Event<>& GetVideoRequestEvent() = 0;
  virtual engine::Event<>& BannerShowEvent() = 0;
  virtual engine::Event<>& BannerHideEvent() = 0;
  virtual engine::Event<>& BannerIsNotShownEvent() = 0;
  virtual engine::Event<const std::string&>& ClickOnBannerEvent() = 0;
  virtual void Initialize(bool autoInterstitialCaching) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void StartCachingInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady(const std::string& placement) = 0;
  virtual void ShowAdWithLocation(const std::string& placement) = 0;
  [[nodiscard]] virtual bool IsVideoAvailable(const std::string& placement) = 0;
  [[nodiscard]] virtual bool IsVideoShowed() = 0;
  virtual void ShowVideo(const std::string& placement) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

// A mechanism's hold on the ads provider: the first one given stays; a provider that is a
// component counts only while it lives.
class AdsProviderHandle {
 public:
  // False (nothing changes) when `provider` is null or one is already held.
  bool Set(IAdsProvider* provider) {
    if (provider == nullptr || provider_ != nullptr) return false;
    provider_ = provider;
    component_ = dynamic_cast<engine::Component*>(provider);
    return true;
  }
  [[nodiscard]] IAdsProvider* Get() const {
    if (provider_ == nullptr || (!component_.Id().IsNull() && !component_)) return nullptr;
    return provider_;
  }

 private:
  IAdsProvider* provider_ = nullptr;
  engine::Ref<engine::Component> component_;
};

}  // namespace sdk
