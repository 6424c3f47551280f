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
    // std::get throws when the argument holds another type, so callers must pass an int: 21 comes
    // back as 42.
    if (method == "twice") return std::get<int>(ArgAt(args, 0)) * 2;
    if (method == "ping") NativeBridge::SendMessageToObject(TextOf(ArgAt(args, 0)), "Pong", "from native");
    return {};
  }
};

class Receiver : public engine::Component {
 public:
  void Awake() override {
    // The argument arrives as a view, so it is copied into a string that outlives the handler
    // call.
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
  // Constructed before the fixture's constructor body and destroyed after its destructor body, so
  // both Reset calls run while the engine exists.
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

  // Record 0 is "twice" and record 1 is the failed call. CallsTo filters by class name, which
  // leaves one for the Echo class.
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
  // Delivering by hand in the sending frame leaves the message queued; only the Step below moves
  // on to a frame in which it may arrive.
  NativeBridge::DeliverMessages();
  EXPECT_TRUE(receiver->received.empty()) << "not in the frame it was sent in";
  engine_.Step();
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"from native"}));

  engine::LogCapture capture;
  // The receiver is looked up on delivery, not on sending. A message without a receiver is logged
  // and dropped, so the queue ends empty instead of retrying.
  NativeBridge::CallStatic("com.example.Echo", "ping", {std::string("nobody")});
  engine_.Step();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no object named 'nobody'"));
  EXPECT_EQ(NativeBridge::PendingMessages(), 0u);
}

// Answers fall due on the engine's real-time clock and arrive in the order they fell due,
// messages and a stand-in's own calls alike, with nothing lost from the queue between them.
TEST_F(NativeBridgeTest, DelayedAnswersArriveWhenDueInTheirOrder) {
  engine::GameObject* object = engine::GameObject::Create("listener");
  Receiver* receiver = object->AddComponent<Receiver>();
  std::vector<std::string> order;
  // Queued as 0.5, 0.2, 0.1 s but due in the opposite order. The steps below reach about 0.15 s
  // ("soon" only), 0.25 s (the posted call as well) and 0.55 s ("late").
  NativeBridge::SendMessageToObject("listener", "Pong", "late", 0.5f);
  NativeBridge::Post([&] { order.push_back("call at 0.2 s"); }, 0.2f);
  NativeBridge::SendMessageToObject("listener", "Pong", "soon", 0.1f);
  engine_.StepSeconds(0.15f);
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"soon"}));
  EXPECT_TRUE(order.empty());
  engine_.StepSeconds(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"call at 0.2 s"}));
  // Only "late" is still waiting; taking out the two earlier entries has not disturbed it.
  EXPECT_EQ(NativeBridge::PendingMessages(), 1u);
  engine_.StepSeconds(0.3f);
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"soon", "late"}));
}

// A class that makes instances, has a static field, and whose instances answer by name.
class CounterClass : public NativeClass {
 public:
  class Counter : public NativeObject {
   public:
    [[nodiscard]] std::string ClassName() const override { return "com.example.Counter"; }
    NativeValue Call(std::string_view method, const NativeArgs& args) override {
      // The amount may be an int or a long long: the test adds 2 and then 3LL, giving 2 and 5. A
      // method other than "add" returns the count unchanged.
      if (method == "add") count += static_cast<int>(IntegerOf(ArgAt(args, 0)));
      return count;
    }
    [[nodiscard]] NativeValue GetField(std::string_view field) const override {
      // Both branches are spelled as NativeValue because the conditional operator needs a common
      // type; an unknown field gives an empty value.
      return field == "count" ? NativeValue(count) : NativeValue();
    }
    int count = 0;
  };
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
  [[nodiscard]] NativeValue GetStaticField(std::string_view field) const override {
    return field == "receiver" ? NativeValue(std::string("counter_receiver")) : NativeValue();
  }
  // Each call makes a separate counter starting at 0, owned by whoever holds the shared pointer.
  std::shared_ptr<NativeObject> New(const NativeArgs&) override { return std::make_shared<Counter>(); }
};

TEST_F(NativeBridgeTest, InstancesFieldsAndHandles) {
  NativeBridge::RegisterClass("com.example.Counter", std::make_shared<CounterClass>());
  EXPECT_EQ(TextOf(NativeBridge::GetStaticField("com.example.Counter", "receiver").value), "counter_receiver");
  std::shared_ptr<NativeObject> counter = ObjectOf(NativeBridge::NewObject("com.example.Counter").value);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(std::get<int>(NativeBridge::CallInstance(counter, "add", {2})), 2);
  EXPECT_EQ(std::get<int>(NativeBridge::CallInstance(counter, "add", {3LL})), 5);
  EXPECT_EQ(std::get<int>(counter->GetField("count")), 5);
  const std::vector<NativeCall> calls = NativeBridge::CallsTo("com.example.Counter");
  // The four records are the static field read, the construction and the two adds. GetField above
  // is called on the object itself, not through the bridge, so it leaves no record.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].method, "get receiver");
  EXPECT_EQ(calls[1].method, "<init>");
  EXPECT_EQ(calls[2].method, "add");
  // Release clears the caller's own pointer as well as counting the handle, so the variable cannot
  // be used by mistake afterwards.
  NativeBridge::Release(counter);
  EXPECT_EQ(counter, nullptr);
  EXPECT_EQ(NativeBridge::ReleasedHandles(), 1);
  engine::LogCapture capture;
  // A call on a null object logs an error and returns the empty value, so callers have to check
  // the result's type before std::get.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::CallInstance(nullptr, "add")));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Native call of 'add' on a null object."));
}

}  // namespace
}  // namespace platform
