/*
 * Plays a placement's clips through one video player, swapping new ad data into the same handle
 * instead of handing the caller a new one. Show stores the target and gets Display onto the main
 * thread; Display sets up the player, raises Shown and may record the impression. A clip's end or
 * a click then leads to Next, which takes the data of a freshly made square and calls Display
 * again, or to Hide. Hide is final: isDestroyed_ stays set and later calls are refused.
 */
#include "src/crosspromo/units/embedded_square.hpp"

#include "engine/core/engine.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/crosspromo_exceptions.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace crosspromo {

using framework::Exceptions;
using framework::Log;

EmbeddedSquare::EmbeddedSquare(const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service)
    : assetUrl_(ad.localContentAssetUrl), currentlyDisplayedAdInfo_(std::move(info)), service_(std::move(service)) {}

// The end-of-clip callback captures this, so it is taken off the player before the handle goes.
EmbeddedSquare::~EmbeddedSquare() {
  if (engine::VideoPlayer* player = videoPlayer_.Get(); player != nullptr && clipEnded_ != 0) player->loopPointReached.Remove(clipEnded_);
}

// Null once the service's link has expired or holds no pointer, so callers test the result each
// time.
CrossPromoService* EmbeddedSquare::Service() const {
  auto link = service_.lock();
  return link ? *link : nullptr;
}

bool EmbeddedSquare::CheckUsable() const {
  if (!isDestroyed_) return true;
  Exceptions::Throw(ObjectDisposedException());
  return false;
}

void EmbeddedSquare::Show() {
  Exceptions::Throw(NotSupportedException(
      "An embedded square cannot be shown through IAd.Show. Cast the ad to EmbeddedSquare and call "
      "Show(targetTexture, host, hideElementDisplayingAdHandler) with a render texture and a host object."));
}

void EmbeddedSquare::Show(std::shared_ptr<engine::RenderTexture> targetTexture, engine::GameObject* host,
                          HideHandler hideElementDisplayingAdHandler) {
  if (!CheckUsable()) {
    showFailed_.Raise();
    return;
  }
  // These checks run before anything is stored, so a bad argument leaves an earlier target in
  // place. They do not raise ShowFailed.
  if (!hideElementDisplayingAdHandler) return Exceptions::Throw(framework::ArgumentNullException("hideElementDisplayingAdHandler"));
  if (host == nullptr) return Exceptions::Throw(framework::ArgumentNullException("host"));
  if (!targetTexture) return Exceptions::Throw(framework::ArgumentNullException("targetTexture"));
  renderTexture_ = std::move(targetTexture);
  host_ = host;
  hideElementDisplayingAd_ = std::move(hideElementDisplayingAdHandler);
  if (framework::ThreadUtility::IsMainThread()) {
    Display();
  } else {
    // The queued call may run after this handle is gone; the expired token then stops it from
    // touching this.
    std::weak_ptr<int> alive = alive_;
    framework::ThreadUtility::ExecuteOnMainThread([this, alive] {
      if (!alive.expired()) Display();
    });
  }
}

void EmbeddedSquare::Display() {
  engine::GameObject* host = host_.Get();
  // Hide clears host_, so a Display still queued when the square was hidden ends here.
  if (host == nullptr) return;
  engine::VideoPlayer* player = videoPlayer_.Get();
  // The player is reused from clip to clip. When it no longer exists, the old subscription id
  // means nothing for the new one and is reset.
  if (player == nullptr) {
    player = host->AddComponent<engine::VideoPlayer>();
    videoPlayer_ = player;
    clipEnded_ = 0;
  }
  player->source = engine::VideoSource::Url;
  player->renderMode = engine::VideoRenderMode::RenderTexture;
  player->targetTexture = renderTexture_;
  player->audioOutputMode = engine::VideoAudioOutputMode::None;
  // Subscribes only when no subscription is held: a click that moves on mid-clip keeps the current
  // one, so the end of a clip is not handled twice.
  if (clipEnded_ == 0) {
    std::weak_ptr<int> alive = alive_;
    clipEnded_ = player->loopPointReached.Add([this, alive](engine::VideoPlayer*) {
      if (!alive.expired()) OnClipEnded();
    });
  }
  // Automatic advance wins over looping: with both flags at their default of true, isLooping is
  // false and the clip's end leads to Next.
  player->isLooping = !AutoDisplayNextCreation && LoopCreationInManualMode;
  player->url = assetUrl_;
  player->Play();
  shown_.Raise();
  Log::Info("[CP] Show embedded square with promoted app id " + currentlyDisplayedAdInfo_.promotedAppId + ".");
  if (AutoExecuteImpression) {
    if (CrossPromoService* service = Service()) service->ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
  }
}

// The subscription is dropped first so that Display, reached through Next, can add a new one. The
// flags are read now, so a change made during playback counts. In manual loop mode neither branch
// runs and the player goes on looping.
void EmbeddedSquare::OnClipEnded() {
  if (engine::VideoPlayer* player = videoPlayer_.Get(); player != nullptr && clipEnded_ != 0) player->loopPointReached.Remove(clipEnded_);
  clipEnded_ = 0;
  if (AutoDisplayNextCreation) {
    Next();
  } else if (!LoopCreationInManualMode) {
    Hide();
  }
}

// Does nothing in automatic mode, where Display has already recorded the impression for the clip.
void EmbeddedSquare::Impress() {
  if (!CheckUsable() || AutoExecuteImpression) return;
  if (CrossPromoService* service = Service()) service->ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
}

void EmbeddedSquare::Next() {
  if (!CheckUsable()) {
    showFailed_.Raise();
    return;
  }
  CrossPromoService* service = Service();
  // The new square only supplies data and is then released; this handle keeps its player, texture,
  // flags and event subscribers.
  auto next = service ? std::dynamic_pointer_cast<EmbeddedSquare>(
                            service->GetAd(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_.placementIdentifier))
                      : nullptr;
  if (!next) {
    Hide();
    return;
  }
  assetUrl_ = next->assetUrl_;
  isVideo_ = next->isVideo_;
  currentlyDisplayedAdInfo_ = next->currentlyDisplayedAdInfo_;
  Display();
}

void EmbeddedSquare::Click() {
  try {
    // A click that arrives while an earlier one is still being processed is dropped whole, with no
    // Clicked event and no move to the next clip.
    if (!CheckUsable() || clickRunning_) return;
    (void)RunClick();
    clicked_.Raise();
    CrossPromoService* service = Service();
    const auto& node = service ? service->ConfigNode() : nullptr;
    // Without a service or configuration node, a click shows the next video.
    const auto behaviour = node ? node->embeddedSquareConfiguration.behaviourOnClick : EmbeddedSquareBehaviourOnClick::ShowNextVideo;
    if (behaviour == EmbeddedSquareBehaviourOnClick::DoNothing) return;
    if (behaviour == EmbeddedSquareBehaviourOnClick::Hide) {
      Hide();
    } else {
      Next();
    }
  } catch (const std::exception& error) {
    Log::ErrorFormat("[CP] Exception during click.\n{0}", error.what());
  }
}

framework::Task<void> EmbeddedSquare::RunClick() {
  clickRunning_ = true;
  std::weak_ptr<int> alive = alive_;
  if (CrossPromoService* service = Service()) co_await service->ExecuteClickAsync(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
  // The handle may have been destroyed during the wait, so the flag is touched only if the token
  // still lives.
  if (!alive.expired()) clickRunning_ = false;
}

void EmbeddedSquare::Hide() {
  if (!CheckUsable()) return;
  // Set before any callback runs, so a handler that calls Hide again is refused instead of tearing
  // down twice.
  isDestroyed_ = true;
  if (engine::VideoPlayer* player = videoPlayer_.Get()) {
    if (clipEnded_ != 0) player->loopPointReached.Remove(clipEnded_);
    player->Stop();
    engine::Engine::Current().Destroy(player);
  }
  clipEnded_ = 0;
  videoPlayer_ = nullptr;
  // Runs while the host and render texture are still held; both are released just after.
  if (hideElementDisplayingAd_) hideElementDisplayingAd_(*this);
  host_ = nullptr;
  renderTexture_.reset();
  hidden_.Raise();
  hidden_.Clear();
  hideElementDisplayingAd_ = nullptr;
}

}  // namespace crosspromo
