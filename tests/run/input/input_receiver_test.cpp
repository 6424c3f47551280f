/*
 * Drives the input receiver by a held key, by direct calls and by messages, and compares the press
 * and release announcements with the static pressed flag. The fixture records what the static
 * OnInputChange event raises in `changes`, so each test can check the order as well as the count.
 * Keys are read during a frame, so a key change needs a step before it shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "src/run/input/input_receiver.hpp"
#include "support/scene_fixture.hpp"

namespace {

using game::InputReceiver;

class InputReceiverTest : public testing_support::SceneFixture {
 protected:
  InputReceiverTest() {
    // The event is static and outlives a test, so handlers left by another test would otherwise
    // still run here.
    InputReceiver::OnInputChange.Clear();
    InputReceiver::OnInputChange.Add([this](bool on) { changes.push_back(on); });
    receiver = engine::GameObject::Create("Input")->AddComponent<InputReceiver>();
  }
  ~InputReceiverTest() override { InputReceiver::OnInputChange.Clear(); }

  void SetSpace(bool held) {
    Host().GetInput().SetKey(engine::KeyCode::Space, held);
    Step();
  }

  InputReceiver* receiver = nullptr;
  std::vector<bool> changes;
};

TEST_F(InputReceiverTest, HoldingAndReleasingSpaceAnnouncesEachEdgeOnce) {
  SetSpace(true);
  SetSpace(true);
  SetSpace(true);
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_TRUE(InputReceiver::InputOn());
  SetSpace(false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(InputReceiver::InputOn());
}

TEST_F(InputReceiverTest, TheTouchAreaPressesByCallOrByMessageUnfiltered) {
  // Starts true so that only a handler that ran and read a clear flag can make it false.
  bool seenDuringRaise = true;
  InputReceiver::OnInputChange.Add([&seenDuringRaise](bool on) {
    if (on) seenDuringRaise = InputReceiver::InputOn();  // announced before the flag is set
  });
  receiver->GetGameObject().SendMessage("TouchDown");
  EXPECT_TRUE(InputReceiver::InputOn());
  EXPECT_FALSE(seenDuringRaise);
  receiver->TouchUp();
  receiver->GetGameObject().SendMessage("TouchUp");  // a release without a press is announced too
  EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(InputReceiver::InputOn());
  EXPECT_EQ(InputReceiver::Instance(), receiver);
}

TEST_F(InputReceiverTest, APressHeldWhenTheReceiverGoesAwayIsCleared) {
  receiver->TouchDown();
  ASSERT_TRUE(InputReceiver::InputOn());
  engine::Destroy(&receiver->GetGameObject());
  // The destruction takes effect during the frame, and with it the held press is dropped.
  Step();
  EXPECT_FALSE(InputReceiver::InputOn());
  EXPECT_EQ(InputReceiver::Instance(), nullptr);
}

}  // namespace
