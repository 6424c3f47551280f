/*
 * Serves the native web view classes on the bridge: a static call reaches WebViewClass, which
 * picks the operation by class and method name and runs it on the current engine's WebViews. The
 * show operations change the stored ids at once but put their answers in a queue, which a pump
 * component empties from a later frame on. Banner and interstitial answers travel as messages to
 * named scene objects, rewarded ones as calls on the stored listener. Clicks and closes skip the
 * queue and reach the receiver directly.
 */
#include "platform/crosspromotion/web_views.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "platform/json/json_depth.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform::crosspromotion {

namespace {

// The native side's own per-frame hook: delivers the answers of earlier frames.
class WebViewAnswerPump final : public engine::Component {
 public:
  explicit WebViewAnswerPump(WebViews& views) : views_(views) {}
  void Update() override { views_.DeliverDue(); }

 private:
  // Not owned: the module must stay alive for as long as this component is updated.
  WebViews& views_;
};

// One of the three classes: its static methods act on the current engine's web views.
class WebViewClass final : public NativeClass {
 public:
  explicit WebViewClass(std::string_view name) : name_(name) {}
  // The result is an empty value on every path, so a caller learns the outcome from the callbacks
  // alone. Without a current engine the call does nothing.
  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (engine == nullptr) return {};
    WebViews& views = WebViews::Of(*engine);
    auto text = [&args](std::size_t index) { return TextOf(ArgAt(args, index)); };
    if (name_ == WebViews::kBannerClass && method == "ShowBanner") {
      views.ShowBanner(text(0), text(1), text(2));
    } else if (name_ == WebViews::kBannerClass && method == "HideBanner") {
      views.HideBanner();
    } else if (name_ == WebViews::kBannerClass && method == "UnloadBanner") {
      views.UnloadBanner();
    } else if (name_ == WebViews::kInterstitialClass && method == "ShowInterstitial") {
      views.ShowInterstitial(text(0), text(1), text(2));
    } else if (name_ == WebViews::kRewardedClass && method == "ShowRewarded") {
      views.ShowRewarded(text(0), text(1), text(2), ObjectOf(ArgAt(args, 3)));
    } else {
      engine::Debug::LogWarning("WebViews: " + std::string(name_) + " has no static method " + std::string(method));
    }
    return {};
  }

 private:
  // A view, not a copy: the name must outlive this object, which holds for the constants that
  // Install passes.
  std::string_view name_;
};

bool IsCachedFile(const std::string& path) {
  if (path.empty() || path.find("://") != std::string::npos) return false;
  const std::filesystem::path file(path);
  std::error_code error;
  return file.is_absolute() && std::filesystem::is_regular_file(file, error);
}

}  // namespace

// The host page is tested first, so the content isn't parsed when the page is missing. Content
// that is no JSON object, or whose asset path is absent or not a string, counts as not cached.
bool WebViews::FilesCached(const std::string& hostPath, const std::string& content) {
  if (!IsCachedFile(hostPath)) return false;
  const auto parsed = ParseJsonWithinDepth<nlohmann::json>(content);
  if (!parsed.is_object()) return false;
  const auto asset = parsed.find("$asset_path_0$");
  return asset != parsed.end() && asset->is_string() && IsCachedFile(asset->get<std::string>());
}

void WebViews::Install() {
  for (const char* name : {kBannerClass, kInterstitialClass, kRewardedClass})
    NativeBridge::RegisterClass(name, std::make_shared<WebViewClass>(name));
}

// The pump is made with the first answer and kept across scene loads, since an answer may fall due
// after the scene has changed. The frame stamp sets the delay: an answer queued in frame 10 goes
// out in frame 11 at the earliest.
void WebViews::Queue(std::string object, std::string method, std::string id, std::string data) {
  if (!pump_) {
    engine::GameObject* host = engine::GameObject::Create("WebViewNative");
    engine_.DontDestroyOnLoad(host);
    pump_ = host->AddComponent<WebViewAnswerPump>(*this);
  }
  answers_.push_back(Answer{engine_.GetClock().FrameCount(), std::move(object), std::move(method), std::move(id), std::move(data)});
}

// The target is looked up by name at the moment of sending, so it may be created after the show
// call. If there is none, the message is dropped with a warning.
void WebViews::SendToObject(const std::string& object, const std::string& method, const std::string& id) {
  if (engine::GameObject* target = engine::GameObject::Find(object)) {
    target->SendMessage(method, id);
  } else {
    engine::Debug::LogWarning("WebViews: no callback object \"" + object + "\" for " + method);
  }
}

void WebViews::DeliverDue() {
  const std::int64_t frame = engine_.GetClock().FrameCount();
  // Due answers are moved out before any is delivered, because a callback may show another ad and
  // so add to the queue while it is being walked. Their order is kept.
  std::vector<Answer> due;
  for (auto it = answers_.begin(); it != answers_.end();) {
    if (it->frame < frame) {
      due.push_back(std::move(*it));
      it = answers_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Answer& answer : due) {
    // An empty object name marks an answer for the rewarded listener; with no listener set, that
    // answer is discarded.
    if (!answer.object.empty()) {
      SendToObject(answer.object, answer.method, answer.id);
    } else if (rewardedListener_) {
      // The local copy keeps the listener alive during the call, even if the callback replaces the
      // member through ShowRewarded.
      auto listener = rewardedListener_;
      listener->Call("OnAdEventReceived", {answer.id, answer.method, answer.data});
    }
  }
}

void WebViews::ShowBanner(const std::string& id, const std::string& hostPath, const std::string& content) {
  // Queued ahead of the new banner's own answer, so the old one is told first. Showing the same id
  // again sends no override.
  if (!bannerId_.empty() && bannerId_ != id) Queue(kBannerCallbackObject, "OnBannerOverriden", bannerId_);
  bannerId_ = id;
  const bool cached = FilesCached(hostPath, content);
  bannerVisible_ = cached;
  if (answerShows) Queue(kBannerCallbackObject, cached ? "OnBannerShown" : "OnBannerFailedToShow", id);
}

// The id stays, so a later UnloadBanner still reports the hidden banner.
void WebViews::HideBanner() {
  bannerVisible_ = false;
}

// The id is queued before it is cleared; a second unload finds it empty and reports nothing.
void WebViews::UnloadBanner() {
  bannerVisible_ = false;
  if (!bannerId_.empty()) Queue(kBannerCallbackObject, "OnBannerUnloaded", bannerId_);
  bannerId_.clear();
}

void WebViews::ShowInterstitial(const std::string& id, const std::string& hostPath, const std::string& content) {
  const bool cached = FilesCached(hostPath, content);
  // A failed show leaves the id empty, which turns later clicks and closes into no-ops.
  interstitialId_ = cached ? id : std::string();
  if (answerShows) Queue(kInterstitialCallbackObject, cached ? "OnAdShown" : "OnAdFailedToShow", id);
}

void WebViews::ShowRewarded(const std::string& id, const std::string& hostPath, const std::string& content,
                            std::shared_ptr<NativeObject> listener) {
  const bool cached = FilesCached(hostPath, content);
  rewardedId_ = cached ? id : std::string();
  // Stored even when the files are missing, because the "shown" event with data "False" has to
  // reach this listener too.
  rewardedListener_ = std::move(listener);
  if (answerShows) Queue({}, "shown", id, cached ? "True" : "False");
}

void WebViews::ClickBanner() {
  if (!bannerId_.empty()) SendToObject(kBannerCallbackObject, "OnBannerClicked", bannerId_);
}

void WebViews::ClickInterstitial() {
  if (!interstitialId_.empty()) SendToObject(kInterstitialCallbackObject, "OnAdClicked", interstitialId_);
}

void WebViews::CloseInterstitial() {
  if (interstitialId_.empty()) return;
  // The id is taken out before the message goes out, so a handler can show the next interstitial
  // without having its id wiped afterwards. The explicit clear is needed because a moved-from
  // string has no specified content.
  const std::string id = std::move(interstitialId_);
  interstitialId_.clear();
  SendToObject(kInterstitialCallbackObject, "OnAdHidden", id);
}

void WebViews::ClickRewarded() {
  if (!rewardedId_.empty() && rewardedListener_) rewardedListener_->Call("OnAdEventReceived", {rewardedId_, std::string("click"), std::string()});
}

// Needs both a shown ad and a listener. As in CloseInterstitial, the id is emptied before the
// call, so a second close does nothing; the listener itself stays stored.
void WebViews::CloseRewarded(const std::string& grantData) {
  if (rewardedId_.empty() || !rewardedListener_) return;
  const std::string id = std::move(rewardedId_);
  rewardedId_.clear();
  auto listener = rewardedListener_;
  listener->Call("OnAdEventReceived", {id, std::string("hidden"), grantData});
}

}  // namespace platform::crosspromotion
