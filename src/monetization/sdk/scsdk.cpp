#include "src/monetization/sdk/scsdk.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "platform/ads/ad_network.hpp"
#include "platform/ads/remote_config.hpp"

namespace sdk {

engine::Ref<SCSDK> SCSDK::instance_;
engine::Event<> SCSDK::VideoSuccessEvent{"VideoSuccessEvent"};
engine::Event<> SCSDK::VideoFailEvent{"VideoFailEvent"};
engine::Event<> SCSDK::VideoCancelEvent{"VideoCancelEvent"};

SCSDK* SCSDK::Instance() {
  if (!engine::Engine::CurrentOrNull()) return nullptr;
  if (SCSDK* live = instance_.Get()) return live;
  engine::GameObject* root = engine::GameObject::Find("SCSDK");
  SCSDK* found = root ? root->GetComponent<SCSDK>() : nullptr;
  if (!found) found = engine::GameObject::Create("SCSDK")->AddComponent<SCSDK>();
  instance_ = found;
  return found;
}

void SCSDK::StartSCSDK() { Instance(); }

void SCSDK::Awake() { engine::DontDestroyOnLoad(&GetGameObject()); }

void SCSDK::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

std::string SCSDK::GetParameter(std::string_view key) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine ? platform::RemoteConfig::Of(*engine).Get(key) : std::string();
}

bool SCSDK::IsRewardedReady(const std::string& placement) {
  return platform::RewardedVideo::Of(engine::Engine::Current()).IsReady(placement);
}

void SCSDK::ShowRewarded(const std::string& placement) {
  SCSDK* self = Instance();
  if (!self) return;
  if (!platform::RewardedVideo::Of(engine::Engine::Current()).Show(placement, engine::Time::RealtimeSinceStartup()))
    self->failPending_ = true;
}

bool SCSDK::IsInterstitialReady(const std::string& placement) {
  return platform::InterstitialAds::Of(engine::Engine::Current()).IsReady(placement);
}

void SCSDK::ShowInterstitial(const std::string& placement) {
  platform::InterstitialAds::Of(engine::Engine::Current()).Show(placement);
}

void SCSDK::Update() {
  if (failPending_) {
    failPending_ = false;
    VideoFailEvent.Raise();
  }
  auto& video = platform::RewardedVideo::Of(engine::Engine::Current());
  if (const auto outcome = video.TakeOutcome(engine::Time::RealtimeSinceStartup())) {
    if (*outcome == platform::RewardedVideo::Outcome::Success) {
      VideoSuccessEvent.Raise();
    } else {
      VideoCancelEvent.Raise();
    }
  }
}

void SCSDK::ResetForTests() {
  instance_.Reset();
  VideoSuccessEvent.Clear();
  VideoFailEvent.Clear();
  VideoCancelEvent.Clear();
}

}  // namespace sdk
