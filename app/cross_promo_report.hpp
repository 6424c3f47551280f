#pragma once

#include <array>
#include <functional>
#include <string>

namespace app {

// What the headless player shows of cross-promotion when it plays against an ad server: the
// queue once it arrives, which units became ready, and one interstitial between runs. The ads'
// files are let finish before readiness is read, so runs against the same server print the same
// lines.
class CrossPromoReport {
 public:
  using Say = std::function<void(const std::string&)>;

  explicit CrossPromoReport(Say say) : say_(std::move(say)) {}

  // After each frame: the queue line once the queues arrived, then the ready lines.
  void AfterFrame();
  // Shows one interstitial and closes it after 2 s of real time, stepping frames with `step`.
  void ShowInterstitial(const std::function<void()>& step);

  // The summary's JSON members, each with a leading comma.
  [[nodiscard]] std::string JsonMembers() const;

 private:
  void SettleDownloads();

  Say say_;
  bool queueSeen_ = false;
  int ads_ = 0;
  std::array<bool, 4> ready_{};  // banner, embedded square, interstitial, rewarded
  int impressions_ = 0;
};

}  // namespace app
