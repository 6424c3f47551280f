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
  Exceptions::Throw(ArgumentException("bad value", "name"));
  continued = true;
  EXPECT_TRUE(continued);
  EXPECT_EQ(wouldThrow, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "Exception has not been thrown! ArgumentException: bad value (Parameter 'name')"));

  diagnostics.GetProperty("throwExceptions")->SetValue("true");
  EXPECT_THROW(Exceptions::Throw(InvalidOperationException("stop")), InvalidOperationException);
  EXPECT_EQ(wouldThrow, 1);
}

}  // namespace
}  // namespace framework
