#pragma once

#include <functional>
#include <string>

#include "engine/core/data_asset.hpp"
#include "engine/engine.hpp"

namespace game::Quests {

class Event;

// A small goal that pays diamonds: a data asset that counts the values sent on one event channel
// (cumulative: their sum; otherwise the largest value seen). States: inactive -> (Begin) active
// and tracking -> completed (progress >= objective, still tracking) -> (ClaimReward) inactive,
// and done for good when not repeatable. Progress and the two flags are stored under
// "quest_progress_", "quest_active_" and "quest_done_" + `saveKey`; the flags are read when the
// asset loads, the progress only by `Continue` and `Load`.
class Quest : public engine::DataAsset {
 public:
  using Callback = std::function<void()>;

  explicit Quest(std::string name) : engine::DataAsset(std::move(name)) {}

  // `description` with "{0}" replaced by the objective.
  [[nodiscard]] std::string Description() const;
  [[nodiscard]] virtual bool IsCompleted() const { return progress_ >= objective; }
  // "<progress>/<objective>".
  [[nodiscard]] virtual std::string ProgressDescription() const;
  // Pays the reward into the diamonds, finishes the quest, then calls `callback` when given.
  virtual void ClaimReward(Callback callback);

  [[nodiscard]] std::string Reward() const { return std::to_string(reward); }
  [[nodiscard]] bool IsActive() const { return active_; }
  [[nodiscard]] bool Done() const { return done_; }
  [[nodiscard]] int Progress() const { return progress_; }
  [[nodiscard]] std::string ProgressSaveKey() const { return "quest_progress_" + saveKey; }
  [[nodiscard]] std::string ActiveSaveKey() const { return "quest_active_" + saveKey; }
  [[nodiscard]] std::string DoneSaveKey() const { return "quest_done_" + saveKey; }

  void Begin();
  void Continue();
  void Load();
  void ResetProgress();
  // Unless completed, follows the channel (once).
  void StartTracking();
  void StopTracking();
  void MakeProgress(int value);
  void Save() const;
  void Finish();

  std::string saveKey;
  std::string description;
  Event* eventTracker = nullptr;
  int objective = 0;
  bool cumulativeObjective = true;
  bool repeatable = true;
  int reward = 0;

 protected:
  // The asset's load: the two flags from the store.
  void OnEnable() override;

 private:
  engine::Subscription tracking_;
  int progress_ = 0;
  bool active_ = false;
  bool done_ = false;
};

// The always-complete quest that pays after a rewarded video; a failed or skipped video leaves
// it claimable.
class AdQuest : public Quest {
 public:
  using Quest::Quest;

  [[nodiscard]] bool IsCompleted() const override { return true; }
  [[nodiscard]] std::string ProgressDescription() const override { return {}; }
  void ClaimReward(Callback callback) override;

 private:
  Callback callback_;
};

}  // namespace game::Quests
