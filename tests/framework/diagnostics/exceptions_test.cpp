/*
 * Exercises the process-wide switch that decides whether Exceptions::Throw really throws, or logs
 * the error and tells subscribers instead. Each test hands a PropertyTree to
 * Exceptions::Initialize, edits the "throwExceptions" leaf and reads the switch back. Initialize
 * ties the static switch to that tree, and Deinitialize cuts the tie but leaves the last value
 * standing. Because that value outlasts the test, the fixture resets it at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "src/framework/config/property_tree.hpp"
#include "src/framework/diagnostics/exceptions.hpp"

namespace framework {
namespace {

class ExceptionsTest : public ::testing::Test {
 protected:
  // Leaves the switch off, as it is before the framework starts.
  ~ExceptionsTest() override {
    // Deinitialize keeps the last value, so a tree that says "false" is watched briefly just to
    // set it. The watch ends before `off` goes out of scope.
    PropertyTree off;
    off.AddProperty("throwExceptions", "false");
    Exceptions::Initialize(&off);
    Exceptions::Deinitialize();
  }
};

TEST_F(ExceptionsTest, FollowsTheDiagnosticsLeafAndDefaultsToThrowing) {
  PropertyTree empty;
  Exceptions::Initialize(nullptr);
  EXPECT_TRUE(Exceptions::ThrowExceptions()) << "no diagnostics subtree";
  Exceptions::Initialize(&empty);
  EXPECT_TRUE(Exceptions::ThrowExceptions()) << "no leaf";

  PropertyTree diagnostics;
  JsonProperty* leaf = diagnostics.AddProperty("throwExceptions", "False");
  Exceptions::Initialize(&diagnostics);
  EXPECT_FALSE(Exceptions::ThrowExceptions());
  leaf->SetValue("TRUE");
  EXPECT_TRUE(Exceptions::ThrowExceptions()) << "follows later changes";
  leaf->SetValue("yes");
  EXPECT_FALSE(Exceptions::ThrowExceptions()) << "only \"true\" in any case counts";
  leaf->SetValue("");
  EXPECT_TRUE(Exceptions::ThrowExceptions()) << "an empty value counts as true";
  Exceptions::Deinitialize();
  leaf->SetValue("false");
  EXPECT_TRUE(Exceptions::ThrowExceptions()) << "no longer watched";
}

// A leaf added after start, directly or by a merged patch, is followed; removing it brings the
// default back.
TEST_F(ExceptionsTest, FollowsALeafAddedAfterStart) {
  PropertyTree diagnostics;
  Exceptions::Initialize(&diagnostics);
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  diagnostics.AddProperty("throwExceptions", "false");
  EXPECT_FALSE(Exceptions::ThrowExceptions()) << "the added leaf";
  diagnostics.GetProperty("throwExceptions")->SetValue("True");
  EXPECT_TRUE(Exceptions::ThrowExceptions()) << "and its later changes";
  diagnostics.RemoveProperty("throwExceptions");
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  PropertyTree patch;
  patch.AddProperty("throwExceptions", "false");
  // Update brings the leaf into the watched tree itself, so `patch` needs no Initialize of its
  // own.
  diagnostics.Update(patch);
  EXPECT_FALSE(Exceptions::ThrowExceptions()) << "a leaf a patch adds";
  Exceptions::Deinitialize();
  // The switch keeps the "false" it had when the watch ended. A fall back to the default would
  // read as true here.
  diagnostics.GetProperty("throwExceptions")->SetValue("true");
  EXPECT_FALSE(Exceptions::ThrowExceptions()) << "no longer watched";
}

TEST_F(ExceptionsTest, LogsInsteadOfThrowingWhenSwitchedOff) {
  PropertyTree diagnostics;
  diagnostics.AddProperty("throwExceptions", "false");
  Exceptions::Initialize(&diagnostics);
  engine::LogCapture capture;
  int wouldThrow = 0;
  auto subscription = Exceptions::SubscribeWouldThrow([&](const FrameworkException& error) {
    ++wouldThrow;
    EXPECT_STREQ(error.what(), "bad value (Parameter 'name')");
  });
  bool continued = false;
  // With the switch off, Throw returns to its caller, so code that follows a Throw must be able to
  // carry on.
  Exceptions::Throw(ArgumentException("bad value", "name"));
  continued = true;
  EXPECT_TRUE(continued);
  EXPECT_EQ(wouldThrow, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "Exception has not been thrown! ArgumentException: bad value (Parameter 'name')"));

  diagnostics.GetProperty("throwExceptions")->SetValue("true");
  // Now the exception leaves Throw with its own type and the subscriber is not told, so the count
  // stays at the 1 from the call above.
  EXPECT_THROW(Exceptions::Throw(InvalidOperationException("stop")), InvalidOperationException);
  EXPECT_EQ(wouldThrow, 1);
}

}  // namespace
}  // namespace framework
