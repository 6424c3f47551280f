#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform {
namespace {

// A native class that answers "twice" with its number doubled and, on "ping", sends the
// message "Pong" to the object named in its first argument.
class EchoClass : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override {
    if (method == "twice") return std::get<int>(ArgAt(args, 0)) * 2;
    if (method == "ping") NativeBridge::SendMessageToObject(TextOf(ArgAt(args, 0)), "Pong", "from native");
    return {};
  }
};

class Receiver : public engine::Component {
 public:
  void Awake() override {
    RegisterMessage("Pong", [this](std::string_view argument) { received.emplace_back(argument); });
  }
  std::vector<std::string> received;
};

class NativeBridgeTest : public ::testing::Test {
 protected:
  NativeBridgeTest() {
    NativeBridge::Reset();
    NativeBridge::RegisterClass("com.example.Echo", std::make_shared<EchoClass>());
  }
  ~NativeBridgeTest() override { NativeBridge::Reset(); }
  engine::Engine engine_;
};

TEST_F(NativeBridgeTest, CallsStaticMethodsByNameAndRecordsThem) {
  const NativeCallResult result = NativeBridge::CallStatic("com.example.Echo", "twice", {21});
  EXPECT_TRUE(result.found);
  EXPECT_EQ(std::get<int>(result.value), 42);

  engine::LogCapture capture;
  const NativeCallResult missing = NativeBridge::CallStatic("com.example.Missing", "anything", {std::string("x")});
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Native class 'com.example.Missing' could not be found."));

  ASSERT_EQ(NativeBridge::Calls().size(), 2u) << "calls to unknown classes are recorded too";
  EXPECT_EQ(NativeBridge::Calls()[1].method, "anything");
  EXPECT_EQ(TextOf(NativeBridge::Calls()[1].args.at(0)), "x");
  EXPECT_EQ(NativeBridge::CallsTo("com.example.Echo").size(), 1u);
}

TEST_F(NativeBridgeTest, MessagesArriveInALaterFrameNeverInsideTheCall) {
  engine::GameObject* object = engine::GameObject::Create("listener");
  Receiver* receiver = object->AddComponent<Receiver>();
  NativeBridge::CallStatic("com.example.Echo", "ping", {std::string("listener")});
  EXPECT_TRUE(receiver->received.empty()) << "not inside the call";
  EXPECT_EQ(NativeBridge::PendingMessages(), 1u);
  NativeBridge::DeliverMessages();
  EXPECT_TRUE(receiver->received.empty()) << "not in the frame it was sent in";
  engine_.Step();
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"from native"}));

  engine::LogCapture capture;
  NativeBridge::CallStatic("com.example.Echo", "ping", {std::string("nobody")});
  engine_.Step();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no object named 'nobody'"));
  EXPECT_EQ(NativeBridge::PendingMessages(), 0u);
}

}  // namespace
}  // namespace platform
