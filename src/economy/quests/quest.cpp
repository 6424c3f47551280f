/*
 * Carries a quest from its stored flags through tracking to payment. Begin starts from zero and
 * Continue from the stored progress; both then subscribe to the channel, whose values update and
 * store the progress. A claim pays, finishes the quest and ends the subscription.
 */
#include "src/economy/quests/quest.hpp"

#include <algorithm>

#include "src/economy/quests/quest_event.hpp"
#include "src/foundation/util/saturating.hpp"
#include "src/foundation/values/data.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/analytics.hpp"
#include "src/monetization/bridge/services.hpp"

namespace game::Quests {

std::string Quest::Description() const {
  std::string text = description;
  const std::string value = std::to_string(objective);
  // The search resumes after the inserted number, so inserted text is not scanned again.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

std::string Quest::ProgressDescription() const {
  return std::to_string(progress_) + "/" + std::to_string(objective);
}

void Quest::ClaimReward(Callback callback) {
  {
    // The reward and the finished quest are stored together.
    engine::Settings::WriteGroup group;
    Values::diamonds.SetValue(SaturatingAdd(Values::diamonds.Value(), reward));
    Finish();
  }
  if (callback) callback();
}

void Quest::OnEnable() {
  active_ = Data::Load<bool>(ActiveSaveKey(), false);
  done_ = Data::Load<bool>(DoneSaveKey(), false);
}

void Quest::Begin() {
  active_ = true;
  progress_ = 0;
  Save();
  StartTracking();
}

void Quest::Continue() {
  Load();
  StartTracking();
}

void Quest::Load() { progress_ = engine::Settings::GetInt(ProgressSaveKey(), 0); }

void Quest::ResetProgress() {
  progress_ = 0;
  Save();
}

void Quest::StartTracking() {
  // A live subscription has a non-zero id; subscribing twice would count each value twice.
  if (IsCompleted() || !eventTracker || tracking_.Id() != 0) return;
  tracking_ = eventTracker->Invoked.Subscribe([this](int value) { MakeProgress(value); });
}

void Quest::StopTracking() { tracking_.Reset(); }

void Quest::MakeProgress(int value) {
  if (cumulativeObjective) {
    // The limit is tested before adding, since signed overflow is undefined: at INT32_MAX - 5, a
    // value of 10 gives INT32_MAX.
    progress_ = value > 0 && progress_ > INT32_MAX - value ? INT32_MAX : progress_ + value;
  } else {
    progress_ = std::max(progress_, value);
  }
  Save();
}

void Quest::Save() const {
  engine::Settings::SetInt(ProgressSaveKey(), progress_);
  Data::Save<bool>(ActiveSaveKey(), active_);
  Data::Save<bool>(DoneSaveKey(), done_);
}

// The progress is left as it stands; Begin zeroes it when a repeatable quest is offered again.
void Quest::Finish() {
  active_ = false;
  if (!repeatable) done_ = true;
  Save();
  StopTracking();
  Analytics::ReportQuestFinished(saveKey);
}

void AdQuest::ClaimReward(Callback callback) {
  // Held here until the video reports back. Without success it is not called, and the next claim
  // replaces it.
  callback_ = std::move(callback);
  Services::ShowVideo(Video::Placement::Quest, [this](VideoResult result) {
    if (result == VideoResult::Success) Quest::ClaimReward(std::move(callback_));
  });
}

}  // namespace game::Quests
