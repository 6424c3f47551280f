/*
 * Checks how an event orders, removes and isolates its handlers. Each test adds handlers to a
 * local event, raises it and compares what the handlers recorded. Listener covers handlers tied to
 * a component: it writes through a pointer that the test must set before raising, to a vector that
 * must outlive the raises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::Event;
using engine::GameObject;

struct Listener : Component {
  std::vector<int>* seen = nullptr;
  void OnValue(int value) { seen->push_back(value); }
};

using EventTest = testing_support::SceneFixture;

TEST_F(EventTest, HandlersRunInSubscriptionOrderOverASnapshot) {
  Event<int> changed;
  std::vector<std::string> calls;
  // Declared before the handlers because the first one captures it by reference; the real id is
  // stored below, before the raise reads it.
  engine::SubscriptionId second = 0;
  changed.Add([&](int) {
    calls.push_back("first");
    changed.Remove(second);                                   // still called in this raise
    changed.Add([&](int) { calls.push_back("late"); });      // first called by the next raise
  });
  second = changed.Add([&](int) { calls.push_back("second"); });
  changed.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  changed.Raise(2);
  // The handler added by this raise waits for the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventTest, ADestroyedComponentsHandlerIsNeverCalled) {
  Event<int> changed;
  std::vector<int> seen;
  auto* listener = GameObject::Create("l")->AddComponent<Listener>();
  listener->seen = &seen;
  changed.Add(listener, &Listener::OnValue);
  changed.Raise(1);
  // Destroy waits for the end of the frame, so the Step must come before the second raise. After
  // it the listener pointer dangles and is not used again.
  engine::Destroy(&listener->GetGameObject());
  Step();
  changed.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_TRUE(changed.Empty());
}

TEST_F(EventTest, RemovalByMethodIdentityTouchesOnlyThatInstance) {
  Event<int> changed;
  std::vector<int> a, b;
  auto* first = GameObject::Create("a")->AddComponent<Listener>();
  auto* second = GameObject::Create("b")->AddComponent<Listener>();
  first->seen = &a;
  second->seen = &b;
  changed.Add(first, &Listener::OnValue);
  changed.Add(second, &Listener::OnValue);
  changed.Remove(second, &Listener::OnValue);
  changed.Remove(second, &Listener::OnValue);  // never added twice: nothing more happens
  changed.Raise(7);
  EXPECT_EQ(a, (std::vector<int>{7}));
  EXPECT_TRUE(b.empty());
}

TEST_F(EventTest, ScopedSubscriptionEndsWithItsScopeAndMayOutliveTheEvent) {
  int calls = 0;
  // Declared outside the event's block so that it is destroyed after the event. The single call
  // comes from the raise in the inner scope; the raise after it finds no handler.
  engine::Subscription outlives;
  {
    Event<> ping;
    {
      engine::Subscription scoped = ping.Subscribe([&] { ++calls; });
      ping.Raise();
    }
    ping.Raise();
    outlives = ping.Subscribe([&] { ++calls; });
  }
  outlives.Reset();  // the event is gone: nothing to do, nothing breaks
  EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheRestStillRun) {
  Event<> ping("ping");
  int calls = 0;
  // Added first, so that the counter below proves the raise went on past the exception.
  ping.Add([] { throw std::runtime_error("handler failed"); });
  ping.Add([&] { ++calls; });
  ping.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ping: handler failed"));
}

}  // namespace
