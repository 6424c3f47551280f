/*
 * Checks how the activity service behaves around a state machine that is idle, not yet started,
 * switching or shutting down. The fixture patches two fake services into the shipped
 * configuration, starts the engine and keeps pointers to the services it created. Tests call
 * `Enter` or `Exit` on the activity service, which passes requests to the fake state service; an
 * enter request is only noted there, so a test decides when the switch ends and can look at the
 * moments in between. Outcomes are read from the fake's recorded calls, the answers given to
 * callbacks and the captured log lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/framework/activity/activity_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/reflection/type_registry.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/scratch_folder.hpp"
#include "framework/support/start_up.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

class FakeState final : public IState {
 public:
  explicit FakeState(std::string id) : id_(std::move(id)) {}
  [[nodiscard]] std::string Identifier() const override { return id_; }
  engine::Event<std::shared_ptr<IState>>& Exited() override { return exited_; }

 private:
  std::string id_;
  engine::Event<std::shared_ptr<IState>> exited_;
};

// A state machine the test drives: entering a state starts a switch that `FinishSwitch` ends.
class FakeStateService final : public CoreService, public IStateService {
 public:
  [[nodiscard]] bool IsShuttingDown() const override { return shuttingDown; }
  [[nodiscard]] bool IsStarted() const override { return started; }
  // A switch counts as in progress exactly while `switchingTo` is non-empty, so a test can fake
  // one by assigning any name to it.
  [[nodiscard]] bool IsSwitchingStates() const override { return !switchingTo.empty(); }
  engine::Event<>& StartSucceeded() override { return startSucceeded_; }
  engine::Event<std::shared_ptr<IState>, std::shared_ptr<IState>>& ActiveStateChanged() override { return changed_; }
  // Raises no event and leaves `current` alone, which holds the machine in mid-switch until
  // `FinishSwitch`. A second call before that simply replaces the pending target.
  void EnterState(const std::string& identifier) override {
    calls.push_back("enter " + identifier);
    switchingTo = identifier;
  }
  // Unlike entering, leaving completes inside the call: the machine drops back to "menu" and both
  // events fire before this returns. States are compared by pointer, so a state that is no longer
  // current is recorded but causes no switch.
  void ExitState(const std::shared_ptr<IState>& state) override {
    calls.push_back("exit " + state->Identifier());
    if (state == current) SwitchTo("menu");
  }

  void Start() {
    // Set before the event so that handlers asking `IsStarted` already see true.
    started = true;
    startSucceeded_.Raise();
  }
  // Ends the switch in progress (or switches to `identifier`): the old state exits, then the
  // active state changes.
  void FinishSwitch(std::string identifier = {}) {
    // The pending target has to be copied before it is cleared. Clearing comes before `SwitchTo`
    // because a handler may call `EnterState` from inside the events: its new target would
    // otherwise be wiped, and `IsSwitchingStates` would still report the old switch.
    if (identifier.empty()) identifier = switchingTo;
    switchingTo.clear();
    SwitchTo(identifier);
  }

  bool started = true;
  bool shuttingDown = false;
  std::string switchingTo;
  std::vector<std::string> calls;
  // Never null, since `SwitchTo` raises an event on the state it replaces.
  std::shared_ptr<IState> current = std::make_shared<FakeState>("menu");

 protected:
  void InitializeService() override {}
  void DeinitializeService() override {}

 private:
  void SwitchTo(const std::string& identifier) {
    // `current` already holds the new state when the old one reports its exit, and `previous`
    // keeps the old one alive until both events have run. A fresh object is made for each switch,
    // even to the same identifier.
    std::shared_ptr<IState> previous = std::exchange(current, std::make_shared<FakeState>(identifier));
    previous->Exited().Raise(previous);
    changed_.Raise(previous, current);
  }

  engine::Event<> startSucceeded_;
  engine::Event<std::shared_ptr<IState>, std::shared_ptr<IState>> changed_;
};

class FakeSystemInterface final : public IPluginsSystemInterface {
 public:
  engine::Event<>& DisableAllTouches() override { return disable; }
  engine::Event<>& EnableAllTouches() override { return enable; }
  // Public so that a test can raise them directly, as the plug-ins would.
  engine::Event<> disable;
  engine::Event<> enable;
};

class FakePluginsService final : public CoreService, public IPluginsService {
 public:
  IPluginsSystemInterface& SystemInterface() override { return system; }
  FakeSystemInterface system;

 protected:
  void InitializeService() override {}
  void DeinitializeService() override {}
};

// Reduces a capture to the lines worth comparing in full. `rfind(prefix, 0)` can match only at
// position 0, so it serves as a "starts with" test that drops lines beginning with "Initialize"
// even when they mention the activity.
std::vector<std::string> ActivityLines(const engine::LogCapture& capture) {
  std::vector<std::string> lines;
  for (const engine::LogLine& line : capture.Lines())
    if (line.text.find("Activity") != std::string::npos && line.text.rfind("Initialize", 0) != 0) lines.push_back(line.text);
  return lines;
}

// The facade started from the shipped configuration with the fake state and plug-ins services.
class ActivityStateMachineTest : public ::testing::Test {
 protected:
  ActivityStateMachineTest() : engine_(testing::EngineOptionsIn(folder_)) {
    // Static state outlives a fixture, so it is cleared before this test builds its own services
    // and again in the destructor.
    Core::ResetStaticState();
    // The registered names must equal the ones written into the configuration below, and must
    // exist before `Start`, which creates the services from it.
    registration_.Register<FakeStateService>("Tests.FakeStateService").Base<CoreService>().Base<IStateService>();
    registration_.Register<FakePluginsService>("Tests.FakePluginsService").Base<CoreService>().Base<IPluginsService>();
    std::string config = testing::ShippedConfiguration();
    Replace(config, "\"stateServiceType\": \"\"", "\"stateServiceType\": \"Tests.FakeStateService\"");
    Replace(config, "\"pluginsServiceType\": \"\"", "\"pluginsServiceType\": \"Tests.FakePluginsService\"");
    engine_.GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(config));
    engine_.RegisterScene("Main", [] {});
    InstallLoadHooks(engine_);
    engine_.Start("Main");
    // A null result means the configuration did not select the fake, so tests that would otherwise
    // crash assert on these pointers first.
    states_ = dynamic_cast<FakeStateService*>(Core::States());
    plugins_ = dynamic_cast<FakePluginsService*>(Core::Plugins());
    activity_ = dynamic_cast<ActivityService*>(Core::Activity());
  }
  // The body runs before the members are destroyed, so the services are reset and the queued
  // callbacks drained while the engine, the registrations and `answers_` still exist.
  ~ActivityStateMachineTest() override {
    Core::ResetStaticState();
    ThreadUtility::InvokeAwaitingCallbacks();
  }

  // Changes the first match only. It is a separate void function because a fatal gtest assertion
  // returns from its function and cannot stand in a constructor; on a missing match the text stays
  // unchanged and the test is marked as failed.
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }

  // Produces entries such as "enter true" in the order of the answers. The callback holds `this`,
  // so it must not run after the fixture is gone.
  std::function<void(bool)> Record(std::string name) {
    return [this, name](bool ok) { answers_.push_back(name + (ok ? " true" : " false")); };
  }

  testing::ThrowExceptionsScope exceptions_{false};
  ScopedTypeRegistration registration_;
  // Declared before `engine_`, whose options are built from this folder; members are constructed
  // in declaration order and destroyed in reverse.
  testing::ScratchFolder folder_;
  engine::Engine engine_;
  FakeStateService* states_ = nullptr;
  FakePluginsService* plugins_ = nullptr;
  ActivityService* activity_ = nullptr;
  std::vector<std::string> answers_;
};

// The entering waits for the state machine to start or finish its switch, then enters the
// activity state; once that state is active the (missing) window reports its show.
TEST_F(ActivityStateMachineTest, EnteringWaitsForTheMachineThenEntersTheActivityState) {
  struct Row {
    const char* name;
    bool started, shuttingDown, switching;
    std::vector<std::string> waitLines;  // after `Enter`
  };
  const Row rows[] = {
      {"idle machine", true, false, false, {"Activity Enter"}},
      {"not started", false, false, false, {"Activity Enter", "Activity awaiting for state machine startup."}},
      {"shutting down", true, true, false,
       {"Activity Enter",
        "Activity attempting to enter activity state while state machine is shutting down. This is a prohibited action."}},
      {"switching", true, false, true, {"Activity Enter", "Activity awaiting for end of state transition."}},
  };
  // The rows share one service, so each must end fully exited and back on "menu" for the next to
  // start from a known point.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(states_, nullptr);
    states_->started = row.started;
    states_->shuttingDown = row.shuttingDown;
    states_->switchingTo = row.switching ? "game" : "";
    states_->calls.clear();
    answers_.clear();
    {
      engine::LogCapture capture;
      activity_->Enter(true, Record("enter"));
      std::vector<std::string> expected = row.waitLines;
      // Only the idle machine is asked for the activity state within `Enter`; in the other rows
      // the request must not be logged yet.
      if (row.started && !row.shuttingDown && !row.switching) expected.push_back("Enter ActivityState 'activity'");
      EXPECT_EQ(ActivityLines(capture), expected);
    }
    // Let the machine get ready: it starts, or its switch ends.
    states_->shuttingDown = false;
    // In the shutting-down row `started` is true already; raising the start event again is what
    // lets the waiting entering go on.
    if (!row.started || row.shuttingDown) states_->Start();
    // Completes the switch to "game". The service then requests "activity", which is the one call
    // expected below and the target of the next `FinishSwitch`.
    if (row.switching) states_->FinishSwitch();
    EXPECT_EQ(states_->calls, (std::vector<std::string>{"enter activity"}));
    EXPECT_TRUE(answers_.empty()) << "the entering waits for the activity state";

    engine::LogCapture capture;
    states_->FinishSwitch();
    EXPECT_EQ(ActivityLines(capture),
              (std::vector<std::string>{"ActivityState became active over '" + std::string(row.switching ? "game" : "menu") + "'",
                                        "Activity cannot show ActivityWindow. Reporting successful show anyways.",
                                        "Activity finish entering with result 'True'"}));
    EXPECT_EQ(answers_, (std::vector<std::string>{"enter true"}));
    ASSERT_NE(activity_->ActivityState(), nullptr);

    // The fake leaves the state synchronously, so the exit is answered before this call returns.
    activity_->Exit(true, Record("exit"));
    EXPECT_EQ(states_->calls, (std::vector<std::string>{"enter activity", "exit activity"}));
    EXPECT_EQ(activity_->ActivityState(), nullptr);
    EXPECT_EQ(answers_, (std::vector<std::string>{"enter true", "exit true"}));
  }
}

TEST_F(ActivityStateMachineTest, AFinalExitDuringAWaitAnswersAtOnce) {
  states_->started = false;
  activity_->Enter(true, Record("enter"));
  engine::LogCapture capture;
  activity_->Exit(true, Record("exit"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Exit Activity during state during state machine startup wait"));
  // The abandoned entering is told first, and then the exit.
  EXPECT_EQ(answers_, (std::vector<std::string>{"enter false", "exit true"}));
  states_->Start();
  EXPECT_TRUE(states_->calls.empty()) << "the machine's start no longer enters the activity state";

  // The machine is started by now, so this covers the other kind of wait. `answers_` is not
  // cleared, which is why the last check lists both rounds.
  states_->switchingTo = "game";
  activity_->Enter(true, Record("enter"));
  activity_->Exit(true, Record("exit"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Exit Activity during state transition wait"));
  EXPECT_EQ(answers_, (std::vector<std::string>{"enter false", "exit true", "enter false", "exit true"}));
}

// A final exit while the activity state is being entered waits for it, then leaves it. The
// entering callback learns it failed, and the next `Enter` enters the state again.
TEST_F(ActivityStateMachineTest, AFinalExitDuringTheActivityStateSwitchLeavesItOnceActive) {
  activity_->Enter(true, Record("enter"));
  activity_->Exit(true, Record("exit"));
  EXPECT_TRUE(answers_.empty()) << "the exit waits for the switch";
  // The exit request comes from inside the events of this switch: "activity" becomes current, the
  // service leaves it, and the machine is on "menu" again when the call returns.
  states_->FinishSwitch();
  EXPECT_EQ(states_->calls, (std::vector<std::string>{"enter activity", "exit activity"}));
  EXPECT_EQ(answers_, (std::vector<std::string>{"enter false", "exit true"}));
  EXPECT_EQ(activity_->ActivityState(), nullptr);

  activity_->Enter(true, Record("enter again"));
  EXPECT_EQ(states_->calls.back(), "enter activity");
  states_->FinishSwitch();
  EXPECT_EQ(answers_.back(), "enter again true");
}

TEST_F(ActivityStateMachineTest, AnEnterAnswersAnExitThatWaitsForTheSwitch) {
  activity_->Enter(true, Record("enter"));
  activity_->Exit(true, Record("exit"));
  activity_->Enter(true, Record("second enter"));
  // The second entering withdraws the pending exit, which is answered false, and succeeds at once
  // although the state is not active yet. The first one keeps waiting for the switch.
  EXPECT_EQ(answers_, (std::vector<std::string>{"exit false", "second enter true"}));
  states_->FinishSwitch();
  EXPECT_EQ(answers_.back(), "enter true") << "the first entering completes once the state is active";
  EXPECT_TRUE(activity_->IsEntered());
}

// Another state taking over while the activity is entered: the activity state is asked for
// again once that switch has ended, and the final exit leaves the resumed state.
TEST_F(ActivityStateMachineTest, AnExitedActivityStateIsResumedAfterTheNextSwitch) {
  activity_->Enter(true, Record("enter"));
  states_->FinishSwitch();
  engine::LogCapture capture;
  // No `EnterState` call stands behind this switch, so the second "enter activity" in `calls` is
  // the service's own request. It is made during the events and stays pending, which lets the next
  // `FinishSwitch` run without an argument.
  states_->FinishSwitch("shop");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "ActivityState exited. It will be resumed once next state is loaded."));
  EXPECT_EQ(activity_->ActivityState(), nullptr);
  EXPECT_EQ(states_->calls, (std::vector<std::string>{"enter activity", "enter activity"}));
  states_->FinishSwitch();
  ASSERT_NE(activity_->ActivityState(), nullptr);
  activity_->Exit(true, Record("exit"));
  EXPECT_EQ(states_->calls.back(), "exit activity");
  // Resuming the state does not answer the original entering a second time.
  EXPECT_EQ(answers_, (std::vector<std::string>{"enter true", "exit true"}));
}

TEST_F(ActivityStateMachineTest, ThePlugInsTouchEventsEnterAndExit) {
  ASSERT_NE(plugins_, nullptr);
  plugins_->system.disable.Raise();
  EXPECT_EQ(activity_->EnteredCount(), 1);
  EXPECT_EQ(states_->calls, (std::vector<std::string>{"enter activity"}));
  // The count drops at once, even though the switch to the activity state is still pending.
  plugins_->system.enable.Raise();
  EXPECT_EQ(activity_->EnteredCount(), 0);
  // The fake and the service are both used after this call, so the check relies on
  // deinitialisation not destroying them.
  Core::Deinitialize();
  plugins_->system.disable.Raise();
  EXPECT_EQ(activity_->EnteredCount(), 0) << "unsubscribed at deinitialisation";
}

}  // namespace
}  // namespace framework
