/*
 * Follows the cross-promotion ad units while the headless player runs, and turns what it sees into
 * printed lines and summary members. AfterFrame first waits for the network, prints the queue
 * counts a single time once a unit controller is available, then names each unit when the service
 * first has an ad for it. ShowInterstitial is a separate blocking step that keeps the game running
 * through the caller's step function. The counts, ready flags and impressions the two leave behind
 * are what JsonMembers writes out.
 */
#include "app/cross_promo_report.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/banner_controller.hpp"
#include "src/crosspromo/units/embedded_square_controller.hpp"
#include "src/crosspromo/units/interstitial.hpp"
#include "src/crosspromo/units/interstitial_controller.hpp"
#include "src/crosspromo/units/rewarded_controller.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/io/http_client.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace app {

namespace {

using crosspromo::AdUnit;

// The wall-clock bound of every wait for the network.
constexpr auto kNetworkWait = std::chrono::seconds(10);
constexpr float kInterstitialSeconds = 2.0f;

struct UnitName {
  AdUnit unit;
  const char* line;  // in the player's lines
  const char* key;   // in the JSON summary
};
// An entry's position is also its index in ready_, so the two orders have to agree, and a fifth
// unit would need a larger ready_.
constexpr std::array<UnitName, 4> kUnits = {{{AdUnit::Banner, "banner", "banner"},
                                             {AdUnit::EmbeddedSquare, "embedded square", "embedded_square"},
                                             {AdUnit::Interstitial, "interstitial", "interstitial"},
                                             {AdUnit::Rewarded, "rewarded", "rewarded"}}};

// Adds up the queue lengths over the controller's placements: queues of 2 and 3 ads give 5.
int CountAds(crosspromo::AdUnitControllerBase& controller) {
  int count = 0;
  for (const auto& [placement, queue] : controller.placementQueues) count += static_cast<int>(queue->queue.size());
  return count;
}

}  // namespace

// Blocks until no asset download is active or the network bound has passed. No frame is stepped
// meanwhile, so the loop has to invoke the waiting callbacks itself.
void CrossPromoReport::SettleDownloads() {
  auto* service = framework::Core::GetService<crosspromo::CrossPromoService>();
  if (service == nullptr || !service->AssetsDownloadManager().HasDownloader()) return;
  const auto limit = std::chrono::steady_clock::now() + kNetworkWait;
  while (service->AssetsDownloadManager().ActiveDownloads() > 0 && std::chrono::steady_clock::now() < limit) {
    framework::HttpClient::WaitForRequestsInFlight(std::chrono::milliseconds(20));
    // Keeps the loop from spinning when a download still counts as active but no request is in
    // flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    framework::ThreadUtility::InvokeAwaitingCallbacks();
  }
}

void CrossPromoReport::AfterFrame() {
  framework::HttpClient::WaitForRequestsInFlight(kNetworkWait);
  auto* service = framework::Core::GetService<crosspromo::CrossPromoService>();
  if (service == nullptr || !service->IsInitialized()) return;
  if (!queueSeen_) {
    crosspromo::AdUnitControllerBase* controllers[] = {&service->Banners(), &service->EmbeddedSquares(), &service->Interstitials(),
                                                      &service->RewardedAds()};
    bool any = false;
    for (auto* controller : controllers) any = any || controller->IsAvailable();
    // Until the queue line has been printed no ready line can appear, which fixes their order.
    if (!any) return;
    queueSeen_ = true;
    int counts[4];
    for (int i = 0; i < 4; ++i) counts[i] = CountAds(*controllers[i]);
    ads_ = counts[0] + counts[1] + counts[2] + counts[3];
    char line[160];
    std::snprintf(line, sizeof line, "cross-promotion queue: banner %d, embedded square %d, interstitial %d, rewarded %d", counts[0],
                  counts[1], counts[2], counts[3]);
    say_(line);
    SettleDownloads();
  }
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    // A flag that is set stays set, so a unit whose ad is used up later still counts as ready in
    // the summary and is not announced twice.
    if (ready_[i] || !service->IsAdAvailable(kUnits[i].unit)) continue;
    ready_[i] = true;
    say_(std::string("cross-promotion ready: ") + kUnits[i].line);
  }
}

void CrossPromoReport::ShowInterstitial(const std::function<void()>& step) {
  auto* service = framework::Core::GetService<crosspromo::CrossPromoService>();
  if (service == nullptr || !service->IsInitialized()) return;
  auto ad = service->GetAd<crosspromo::Interstitial>();
  if (!ad) return;
  say_("cross-promotion interstitial: " + ad->CurrentlyDisplayedAdInfo().promotedAppName);
  auto shown = std::make_shared<bool>(false);
  // Subscribed before Show, so that an event raised from within that call is counted too.
  auto onShown = ad->Shown().Subscribe([this, shown] {
    *shown = true;
    ++impressions_;
  });
  ad->Show();
  const float closeAt = engine::Time::RealtimeSinceStartup() + kInterstitialSeconds;
  while (engine::Time::RealtimeSinceStartup() < closeAt) step();
  auto& views = platform::crosspromotion::WebViews::Of(engine::Engine::Current());
  if (*shown) views.CloseInterstitial();
  say_("cross-promotion interstitial closed");
  // Let the impression's requests finish within the run.
  for (int i = 0; i < 3 || framework::HttpClient::RequestsInFlight() > 0; ++i) {
    // At least three frames run even with nothing in flight; the break below ends the wait after
    // 602 steps if a request never finishes.
    step();
    if (i > 600) break;
  }
}

std::string CrossPromoReport::JsonMembers() const {
  std::string text = ",\"crosspromo_ads\":" + std::to_string(ads_) + ",\"crosspromo_ready\":{";
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    if (i > 0) text += ',';
    text += std::string("\"") + kUnits[i].key + "\":" + (ready_[i] ? "true" : "false");
  }
  text += "},\"crosspromo_impressions\":" + std::to_string(impressions_);
  return text;
}

}  // namespace app
