/*
 * Runs ActivityService with no ActivityWindow to show and checks its log lines and the answers its
 * callbacks get. Enters are counted, and only the exit that brings the count back to zero hides
 * the window and answers the exit callbacks held until then. The service reports success even
 * though there is no window, so the callbacks get true. The last test covers an exit with no enter
 * before it, with framework exceptions off and on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "src/framework/activity/activity_service.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

// rfind with position 0 can match only at the start, so it works as a prefix test. Lines from
// other parts of the framework are dropped.
std::vector<std::string> ActivityLines(const engine::LogCapture& capture) {
  std::vector<std::string> lines;
  for (const engine::LogLine& line : capture.Lines())
    if (line.text.rfind("Activity", 0) == 0 || line.text.rfind("Hide Activity", 0) == 0) lines.push_back(line.text);
  return lines;
}

// A new fixture object is made for each test, so every test starts with an initialised service and
// a count of 0.
class ActivityTest : public ::testing::Test {
 protected:
  ActivityTest() { service_.Initialize(); }
  ActivityService service_;
};

TEST_F(ActivityTest, WithoutAWindowEntriesCountAndTheFinalExitAnswersEveryone) {
  struct Step {
    bool enter;
    std::vector<std::string> lines;
  };
  // The count goes 1, 2, 1, 0: only the first enter and the last exit deal with the window.
  const Step steps[] = {
      {true,
       {"Activity Enter", "Activity cannot show ActivityWindow. Reporting successful show anyways.",
        "Activity finish entering with result 'True'"}},
      {true, {"Activity Enter", "Activity was already entered. Raising entered state to '2'"}},
      {false, {"Activity Exit", "Activity entered state released. Current entered state is '1'"}},
      {false,
       {"Activity Exit", "Activity cannot hide ActivityWindow. Reporting successful hide anyways.",
        "Hide Activity Window Success. Leaving ActivityState ''", "Activity call exit callback with result 'True'"}},
  };
  // Lives outside the loop because the callback given in the third step is not called until the
  // fourth.
  std::vector<std::string> answers;
  for (const Step& step : steps) {
    // Made anew in each step, so the comparison sees that step's lines only.
    engine::LogCapture capture;
    if (step.enter) {
      service_.Enter(true, [&](bool ok) { answers.push_back(std::string("enter ") + (ok ? "true" : "false")); });
    } else {
      service_.Exit(true, [&](bool ok) { answers.push_back(std::string("exit ") + (ok ? "true" : "false")); });
    }
    EXPECT_EQ(ActivityLines(capture), step.lines);
    // Picks the third step by its address: the first exit, which takes the count from 2 to 1.
    if (&step == &steps[2]) {
      EXPECT_TRUE(service_.IsEntered()) << "one entry is still open";
    }
  }
  EXPECT_FALSE(service_.IsEntered());
  EXPECT_EQ(answers, (std::vector<std::string>{"enter true", "enter true", "exit true", "exit true"}))
      << "the first exit's callback waited for the final exit";
}

// The callback-only and flag-only forms of the interface: an omitted flag is true, an omitted
// callback is none.
TEST_F(ActivityTest, TheShortFormsCountAndAnswerLikeTheFullOnes) {
  IActivityService& activity = service_;
  std::vector<std::string> answers;
  activity.Enter([&](bool ok) { answers.push_back(std::string("enter ") + (ok ? "true" : "false")); });
  activity.Enter(false);
  activity.Enter();
  EXPECT_EQ(service_.EnteredCount(), 3);
  // The count falls from 3 to 2 here, so this callback is held until the plain Exit() below brings
  // it to 0.
  activity.Exit([&](bool ok) { answers.push_back(std::string("exit ") + (ok ? "true" : "false")); });
  activity.Exit(false);
  EXPECT_TRUE(activity.IsEntered());
  EXPECT_EQ(answers, (std::vector<std::string>{"enter true"})) << "the exit callback waits for the final exit";
  activity.Exit();
  EXPECT_FALSE(activity.IsEntered());
  EXPECT_EQ(answers, (std::vector<std::string>{"enter true", "exit true"}));
}

// An unmatched exit: with exceptions off it reports and then goes on as a final exit that
// answers true (kept as specified); with exceptions on its callback gets false and it throws.
TEST_F(ActivityTest, AnExitWithoutAnEnter) {
  {
    testing::ThrowExceptionsScope quiet{false};
    engine::LogCapture capture;
    std::vector<bool> answers;
    service_.Exit(true, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Semaphore exception: Value is 0 when trying to release"));
    EXPECT_EQ(answers, (std::vector<bool>{true}));
  }
  testing::ThrowExceptionsScope loud{true};
  std::vector<bool> answers;
  // The callback gets its false before the exception leaves Exit, so both can be observed. The
  // count stays at 0 and does not go negative.
  EXPECT_THROW(service_.Exit(true, [&](bool ok) { answers.push_back(ok); }), InvalidOperationException);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(service_.EnteredCount(), 0);
}

}  // namespace
}  // namespace framework
