#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ad_id/advertising_identifier.hpp"

namespace platform {
namespace {

class AdvertisingIdentifierTest : public ::testing::Test {
 protected:
  AdvertisingIdentifierTest() { AdvertisingIdentifier::Reset(); }
  ~AdvertisingIdentifierTest() override { AdvertisingIdentifier::Reset(); }
};

TEST_F(AdvertisingIdentifierTest, CannotServeByDefault) {
  bool called = false;
  EXPECT_FALSE(AdvertisingIdentifier::RequestAdvertisingIdentifierAsync([&](const AdvertisingIdentifierInfo&) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(AdvertisingIdentifier::RequestCount(), 1);
}

TEST_F(AdvertisingIdentifierTest, AnswersAtOnceOrWhenAsked) {
  AdvertisingIdentifier::SetAnswer({"abc", true, ""});
  AdvertisingIdentifier::SetMode(AdvertisingIdentifier::Mode::AnswerAtOnce);
  AdvertisingIdentifierInfo received;
  EXPECT_TRUE(AdvertisingIdentifier::RequestAdvertisingIdentifierAsync([&](const AdvertisingIdentifierInfo& info) { received = info; }));
  EXPECT_EQ(received.advertisingIdentifier, "abc");
  EXPECT_TRUE(received.trackingEnabled);

  AdvertisingIdentifier::SetMode(AdvertisingIdentifier::Mode::AnswerManually);
  int answers = 0;
  EXPECT_TRUE(AdvertisingIdentifier::RequestAdvertisingIdentifierAsync([&](const AdvertisingIdentifierInfo&) { ++answers; }));
  // In manual mode the request is accepted but its callback is held: one request pending and no
  // answer until AnswerPending runs. The second AnswerPending finds nothing left to answer.
  EXPECT_EQ(AdvertisingIdentifier::PendingRequests(), 1u);
  EXPECT_EQ(answers, 0);
  AdvertisingIdentifier::AnswerPending();
  AdvertisingIdentifier::AnswerPending();
  EXPECT_EQ(answers, 1) << "each request is answered once";
}

TEST_F(AdvertisingIdentifierTest, AnswersAfterADelayFromAnotherThread) {
  AdvertisingIdentifier::SetMode(AdvertisingIdentifier::Mode::AnswerAfterDelay);
  AdvertisingIdentifier::SetDelay(std::chrono::milliseconds(20));
  AdvertisingIdentifier::SetAnswer({"", false, "limited"});
  // Atomic because the callback writes these flags on the answering thread. It captures them by
  // reference, so they must outlive the answer.
  std::atomic<bool> answered{false};
  std::atomic<bool> otherThread{false};
  const auto caller = std::this_thread::get_id();
  EXPECT_TRUE(AdvertisingIdentifier::RequestAdvertisingIdentifierAsync([&](const AdvertisingIdentifierInfo& info) {
    otherThread = std::this_thread::get_id() != caller;
    answered = info.error == "limited";
  }));
  AdvertisingIdentifier::Reset();  // waits for the answer in flight
  EXPECT_TRUE(answered);
  EXPECT_TRUE(otherThread);
}

}  // namespace
}  // namespace platform
