/*
 * Runs ConsentService with scripted views and checks which views it shows, what it stores and
 * which changes it announces. The configuration names views by type name, the fixture registers
 * the fake views under those names, and the service creates them itself. The tests therefore steer
 * the views through Script() and read back ShowJournal(), both shared by all views. Start loads a
 * configuration, subscribes to changes and initializes the service; answers end up in the engine's
 * settings, so a second Start in the same test acts as a restart. Advertising identifier results
 * are announced through the main-thread queue and need a dispatch before they can be seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

// What the fake views were shown, in order.
struct Shown {
  std::string view;
  std::vector<ConsentState> states;
};
// The views are created by the service, so a test has no instance to ask. A journal outside the
// views makes their calls visible.
std::vector<Shown>& ShowJournal() {
  static std::vector<Shown> journal;
  return journal;
}

// How the fake views answer: every shown kind gets `answerStatus`, or the view fails.
struct ViewScript {
  // Answers with this status for each state passed in, so a test can switch from Granted to Denied
  // between two requests.
  ConsentStatus answerStatus = ConsentStatus::Granted;
  std::string failingView;  // this view answers with an error
  bool holdAnswers = false;  // answers wait in `held`
  // Each entry pairs an open task with the result prepared for it, in the order the views were
  // shown. A test completes the task when it wants the answer to arrive.
  std::vector<std::pair<TaskSource<ConsentViewResult>, ConsentViewResult>> held;
};
ViewScript& Script() {
  static ViewScript script;
  return script;
}

// The mask makes each view a separate type, as registration by type needs. The values 1 and 2
// stand for one kind each, and 31 is 1 + 2 + 4 + 8 + 16, so the management view supports five
// kinds.
template <int Supported>
class FakeView : public IConsentView {
 public:
  // Each instantiation has its own copy of this member. The fixture fills it in before it
  // registers the type under the same name.
  static inline const char* name = "";
  [[nodiscard]] ConsentType SupportedConsentTypes() const override { return static_cast<ConsentType>(Supported); }
  Task<ConsentViewResult> Show(std::vector<ConsentState> states) override {
    // Recorded before the answer is written into the states, so the journal shows what the service
    // passed in and not what the view replied.
    ShowJournal().push_back({name, states});
    ConsentViewResult result;
    // A failing view still appears in the journal, because the entry above comes first.
    if (Script().failingView == name) {
      result = ConsentViewResult::FromError("the user closed the view");
    } else {
      // The states arrived by value, so this changes only the view's own copy; the service learns
      // of it through the result.
      for (ConsentState& state : states) state.consentStatus = Script().answerStatus;
      result = ConsentViewResult::FromStates(states);
    }
    if (Script().holdAnswers) {
      TaskSource<ConsentViewResult> source;
      // The list gets a copy of the source while the task is taken from the local one. Both refer
      // to the same task, so completing the stored copy later lets the service continue.
      Script().held.emplace_back(source, result);
      return source.GetTask();
    }
    // An already completed task lets the service run on without waiting, so a whole series of
    // views can be finished by the time Start returns.
    return Task<ConsentViewResult>::FromResult(result);
  }
};
using PrivacyView = FakeView<1>;
using AnalyticsView = FakeView<2>;
using ManagementView = FakeView<31>;

class ConsentServiceTest : public ::testing::Test {
 protected:
  ConsentServiceTest() {
    ThreadUtility::SetMainThreadId();
    // Journal, script and platform identifier are static and would carry over from the previous
    // test.
    ShowJournal().clear();
    Script() = ViewScript{};
    platform::AdvertisingIdentifier::Reset();
    PrivacyView::name = "Tests.PrivacyView";
    AnalyticsView::name = "Tests.AnalyticsView";
    ManagementView::name = "Tests.ManagementView";
    // Registration also names IConsentView as the base, the type through which the service uses a
    // view it creates by name.
    registration_.Register<PrivacyView>(PrivacyView::name).Base<IConsentView>();
    registration_.Register<AnalyticsView>(AnalyticsView::name).Base<IConsentView>();
    registration_.Register<ManagementView>(ManagementView::name).Base<IConsentView>();
  }
  ~ConsentServiceTest() override {
    Script().held.clear();
    platform::AdvertisingIdentifier::Reset();
    // Callbacks still queued are run now, while the fixture exists, instead of during the next
    // test.
    ThreadUtility::InvokeAwaitingCallbacks();
    ConfigTools::ResetConfigCache();
  }

  // The analytics view is configured first; priority still shows the privacy view first.
  static constexpr const char* kTwoViews = R"({"consent": {
      "consentTypeViewConfigurations": [
        {"consentType": 2, "consentViewTypeName": "Tests.AnalyticsView", "askForConsentAutomatically": true},
        {"consentType": 1, "consentViewTypeName": "Tests.PrivacyView", "askForConsentAutomatically": true}],
      "consentManagementViewTypeName": "Tests.ManagementView",
      "consentStatusDataTypeName": "Orvantis.Consent.SettingsStoreConsentStatusData"}})";

  // Leaves the settings alone, so what an earlier service stored is what the next one finds.
  std::unique_ptr<ConsentService> Start(const char* json = kTwoViews) {
    ConfigTools::SetCachedConfig(ConfigTools::LoadConfig(std::optional<std::string>(json)));
    auto service = std::make_unique<ConsentService>();
    // The subscription must come before Initialize. The views answer at once by default, so the
    // first changes are raised inside that call and would be missed afterwards.
    changes_ = service->ConsentStatusChanged().Subscribe(
        [this](ConsentType type, ConsentStatus status) { changes_seen_.push_back({type, status}); });
    service->Initialize();
    return service;
  }

  engine::SettingsStore& Settings() { return engine_.GetSettings(); }

  // With exceptions off, wrong use and wrong configuration come back as results and log lines that
  // the tests can check.
  testing::ThrowExceptionsScope exceptions_{false};
  engine::Engine engine_;
  ScopedTypeRegistration registration_;
  engine::Subscription changes_;
  // Changes in the order they were raised, stored as ConsentState so that they compare directly
  // with expected lists.
  std::vector<ConsentState> changes_seen_;
};

TEST_F(ConsentServiceTest, AFreshInstallAsksOnceInPriorityOrderAndStoresTheAnswers) {
  engine::LogCapture capture;
  auto service = Start();
  ASSERT_EQ(ShowJournal().size(), 2u);
  EXPECT_EQ(ShowJournal()[0].view, "Tests.PrivacyView");
  // The status is Unknown because nothing was stored yet when the view was shown.
  EXPECT_EQ(ShowJournal()[0].states, (std::vector<ConsentState>{{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}}));
  EXPECT_EQ(ShowJournal()[1].view, "Tests.AnalyticsView");
  // Granted is stored as 1, under a key that ends in the name of the kind.
  EXPECT_EQ(Settings().GetInt("consent_status_PrivacyPolicy"), 1);
  EXPECT_EQ(Settings().GetInt("consent_status_Analytics"), 1);
  EXPECT_EQ(changes_seen_, (std::vector<ConsentState>{{ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                                                      {ConsentType::Analytics, ConsentStatus::Granted}}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info,
                               "ConsentService AskForConsentAsync for type PrivacyPolicy using view Tests.PrivacyView."));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info,
                               "ConsentService AskForConsentAsync for type Analytics using view Tests.AnalyticsView. Result is \n"
                               "Analytics : Granted"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info,
                               "ConsentService AskForConsentAsync consent type 'PrivacyPolicy' status changed from 'Unknown' to 'Granted'."));
  EXPECT_EQ(service->GetConsentStatus(ConsentType::Analytics), ConsentStatus::Granted);

  // A restart with both granted asks for nothing.
  ShowJournal().clear();
  // The settings still hold 1 for both kinds, so the new service finds nothing left to ask,
  // although its configuration asks for both automatically.
  auto restarted = Start();
  EXPECT_TRUE(ShowJournal().empty());
  EXPECT_EQ(restarted->GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Granted);
}

TEST_F(ConsentServiceTest, RefusesKindsWithoutAViewAndChangesNothing) {
  auto service = Start();
  ShowJournal().clear();
  changes_seen_.clear();
  engine::LogCapture capture;
  // Profiling has no entry in the view configurations. The management view does support it, but
  // asking does not turn to that view.
  const Task<ConsentViewResult> task = service->AskForConsentAsync(ConsentType::Profiling);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().Error, "Unable to ask for consent. Unsupported consent type.");
  EXPECT_TRUE(ShowJournal().empty());
  EXPECT_TRUE(changes_seen_.empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "ConsentService AskForConsentAsync unable to ask for consent of type 'Profiling'. Supported consent "
                               "types are 'PrivacyPolicy, Analytics'. Configure consent views for missing types in "
                               "'ConsentConfigNode'."));
}

TEST_F(ConsentServiceTest, TheSameAnswerRaisesNothing) {
  auto service = Start();
  changes_seen_.clear();
  Settings().DeleteKey("consent_status_Analytics");
  // Both kinds are stored as Granted and the script answers Granted again. Old and new status are
  // equal, so no change is raised although both views were asked.
  Settings().SetInt("consent_status_PrivacyPolicy", 1);
  Settings().SetInt("consent_status_Analytics", 1);
  const auto task = service->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result().HasError());
  // The mask covers two kinds with one view each, and the answers of both views are joined in one
  // result.
  EXPECT_EQ(task.Result().ConsentsStates.size(), 2u);
  EXPECT_TRUE(changes_seen_.empty());
}

TEST_F(ConsentServiceTest, ChangedAnswersAreStoredAndReported) {
  auto service = Start();
  changes_seen_.clear();
  // The first answers were Granted, so Denied is a real change for Analytics. It is announced once
  // and stored as 2.
  Script().answerStatus = ConsentStatus::Denied;
  const auto task = service->AskForConsentAsync(ConsentType::Analytics);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(changes_seen_, (std::vector<ConsentState>{{ConsentType::Analytics, ConsentStatus::Denied}}));
  EXPECT_EQ(Settings().GetInt("consent_status_Analytics"), 2);
  EXPECT_EQ(Settings().GetInt("consent_status_PrivacyPolicy"), 1) << "only the view of the asked kind is shown";
}

TEST_F(ConsentServiceTest, WaitsForViewsThatAnswerLater) {
  // Set before Start, because the first view is already shown during Initialize.
  Script().holdAnswers = true;
  auto service = Start();
  ASSERT_EQ(ShowJournal().size(), 1u) << "one view at a time";
  // A view that is still open leaves no trace in the settings.
  EXPECT_EQ(Settings().HasKey("consent_status_PrivacyPolicy"), false);
  // The pair is copied out of the list on purpose. SetResult lets the service go on at once, which
  // shows the next view and appends to `held`. That can move the elements, and a reference into
  // the list would then dangle.
  auto [first, firstResult] = Script().held[0];
  first.SetResult(firstResult);
  // No dispatch is needed in between: the second view is shown before SetResult returns.
  ASSERT_EQ(ShowJournal().size(), 2u);
  auto [second, secondResult] = Script().held[1];
  second.SetResult(secondResult);
  EXPECT_EQ(Settings().GetInt("consent_status_PrivacyPolicy"), 1);
  EXPECT_EQ(Settings().GetInt("consent_status_Analytics"), 1);
}

TEST_F(ConsentServiceTest, AViewErrorEndsTheRequestAndStoresNothing) {
  // Analytics comes second in priority, so the privacy view has already answered Granted when the
  // failure occurs. Answers are stored only after the whole request has succeeded, so that one is
  // dropped too.
  Script().failingView = "Tests.AnalyticsView";
  auto service = Start();
  ASSERT_EQ(ShowJournal().size(), 2u) << "the privacy view answered before the analytics view failed";
  EXPECT_FALSE(Settings().HasKey("consent_status_PrivacyPolicy")) << "not even the earlier view's answer is stored";
  EXPECT_FALSE(Settings().HasKey("consent_status_Analytics"));
  EXPECT_EQ(service->GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);
  EXPECT_TRUE(changes_seen_.empty()) << "nothing is raised";
  // Asking again shows what the caller of a failed request receives: the view's own error text,
  // passed on unchanged.
  const auto task = service->AskForConsentAsync(ConsentType::Analytics);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().Error, "the user closed the view");
  EXPECT_TRUE(changes_seen_.empty());
}

TEST_F(ConsentServiceTest, AViewThatCannotShowItsKindsIsAConfigurationError) {
  // The entry asks for kinds 1 and 2 together (3), but the privacy view supports only 1. The
  // automatic question is off, so nothing is shown until the test asks.
  auto service = Start(R"({"consent": {"consentTypeViewConfigurations": [
      {"consentType": 3, "consentViewTypeName": "Tests.PrivacyView", "askForConsentAutomatically": false}],
      "consentStatusDataTypeName": "Orvantis.Consent.SettingsStoreConsentStatusData"}})");
  engine::LogCapture capture;
  // The asked kind is one the view does support. The request fails all the same, because the view
  // is checked against all the kinds configured for it.
  const auto task = service->AskForConsentAsync(ConsentType::PrivacyPolicy);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().Error, "Configuration error. Invalid consent type for view.");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "ConsentService AskForConsentAsync 'Tests.PrivacyView' does not support consent types "
                               "'PrivacyPolicy, Analytics'. Asking for consent type 'PrivacyPolicy' failed. Fix configuration in "
                               "'ConsentConfigNode'."));
  // The check comes before the view is shown, so the user never sees a wrongly configured one.
  EXPECT_TRUE(ShowJournal().empty());
}

TEST_F(ConsentServiceTest, MasksAreRejectedByGetAndSpreadBySet) {
  auto service = Start();
  engine::LogCapture capture;
  // Both kinds are Granted at this point, so Unknown is the refusal of the mask and not a stored
  // status.
  EXPECT_EQ(service->GetConsentStatus(ConsentType::PrivacyPolicy | ConsentType::Analytics), ConsentStatus::Unknown);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "ConsentService GetConsentStatus invalid 'consentType'. GetConsentStatus method does not support "
                               "'consentType' parameter in form of bitmask."));
  changes_seen_.clear();
  // Setting takes the mask apart and writes each kind. Changes are announced for answers from
  // views, not for statuses set by the caller.
  service->SetConsentStatus(ConsentType::PrivacyPolicy | ConsentType::Analytics, ConsentStatus::Denied);
  EXPECT_EQ(service->GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Denied);
  EXPECT_EQ(service->GetConsentStatus(ConsentType::Analytics), ConsentStatus::Denied);
  EXPECT_TRUE(changes_seen_.empty()) << "setting raises no change";
}

TEST_F(ConsentServiceTest, OpensTheManagementViewWithEveryKind) {
  auto service = Start();
  ShowJournal().clear();
  Script().answerStatus = ConsentStatus::Denied;
  const auto task = service->OpenConsentManagementAsync();
  ASSERT_TRUE(task.IsCompleted());
  ASSERT_EQ(ShowJournal().size(), 1u);
  EXPECT_EQ(ShowJournal()[0].view, "Tests.ManagementView");
  // One call passes all five kinds to a single view, unlike asking, which shows one view per
  // configuration entry.
  EXPECT_EQ(ShowJournal()[0].states.size(), 5u);
  // Profiling cannot be asked for with this configuration, but the management view's answer still
  // gives it a status.
  EXPECT_EQ(service->GetConsentStatus(ConsentType::Profiling), ConsentStatus::Denied);
  EXPECT_EQ(service->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Denied) << "the platform decides";
}

TEST_F(ConsentServiceTest, TheAdvertisingIdentifierFollowsThePlatform) {
  // The default device refuses the request.
  const ConsentState denied{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied};
  auto refused = Start();
  // The status is already right before the change is announced, so a reader that asks early gets
  // the platform's answer.
  EXPECT_EQ(refused->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Denied);
  EXPECT_EQ(std::count(changes_seen_.begin(), changes_seen_.end(), denied), 0) << "announced at the next main-thread dispatch";
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(std::count(changes_seen_.begin(), changes_seen_.end(), denied), 1);
  engine::LogCapture capture;
  // The attempt only logs a warning; the platform's answer stays in force.
  refused->SetConsentStatus(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  EXPECT_EQ(refused->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Denied);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "You can't set advertising identifier consent status. This action will have no effect!"));
  refused.reset();

  // A device that answers later, from its own thread, with tracking enabled.
  platform::AdvertisingIdentifier::SetMode(platform::AdvertisingIdentifier::Mode::AnswerManually);
  platform::AdvertisingIdentifier::SetAnswer({"id-1", true, ""});
  Settings().DeleteKey("consent_status_AdvertisingIdentifier");
  // Removing the stored privacy answer makes that kind due again. Analytics stays granted from the
  // first service, so one view is expected later and not two.
  Settings().DeleteKey("consent_status_PrivacyPolicy");
  ShowJournal().clear();
  changes_seen_.clear();
  auto answered = Start();
  EXPECT_TRUE(ShowJournal().empty()) << "asking waits for the identifier request";
  // The answer is given on another thread. Joining it makes sure the answer has been handed over
  // before the checks, yet nothing is announced until the main thread dispatches.
  std::thread platformThread([] { platform::AdvertisingIdentifier::AnswerPending(); });
  platformThread.join();
  EXPECT_TRUE(changes_seen_.empty());
  ThreadUtility::InvokeAwaitingCallbacks();  // the answer reaches the main thread
  EXPECT_EQ(answered->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Granted);
  EXPECT_EQ(ShowJournal().size(), 1u) << "then the privacy view is shown";
  // The change is announced through the same queue, so it gets another dispatch before the search
  // below.
  ThreadUtility::InvokeAwaitingCallbacks();
  // Searches instead of comparing the whole list, because the privacy view's answer has added a
  // change of its own.
  EXPECT_NE(std::find(changes_seen_.begin(), changes_seen_.end(),
                      ConsentState{ConsentType::AdvertisingIdentifier, ConsentStatus::Granted}),
            changes_seen_.end());
}

TEST_F(ConsentServiceTest, WithoutAConsentNodeEveryStatusIsUnknown) {
  engine::LogCapture capture;
  auto service = Start("{}");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'ConsentConfigNode' is not set up. This is required for ConsentService to work."));
  // A stored Granted is not even read when there is no consent node: the status stays Unknown.
  Settings().SetInt("consent_status_Analytics", 1);
  EXPECT_EQ(service->GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
  EXPECT_TRUE(ShowJournal().empty());
}

}  // namespace
}  // namespace framework
