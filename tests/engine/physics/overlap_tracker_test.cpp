#include "engine/physics/overlap_tracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ObjectId;
using engine::physics_detail::ContactEvent;
using engine::physics_detail::ContactKind;
using engine::physics_detail::ContactPhase;
using engine::physics_detail::OverlapTracker;
using engine::physics_detail::TrackedPair;

TrackedPair Pair(std::uint32_t a, std::uint32_t b, ContactKind kind = ContactKind::Trigger) {
  return {ObjectId{a, 1}, ObjectId{b, 1}, kind, {}};
}

// "E 1-2", "S 1-3", "X 2-4": phase and slots, trigger pairs; "c" marks a collision pair.
std::vector<std::string> Describe(const std::vector<ContactEvent>& events) {
  std::vector<std::string> lines;
  for (const auto& event : events) {
    const char phase = event.phase == ContactPhase::Enter ? 'E' : (event.phase == ContactPhase::Stay ? 'S' : 'X');
    lines.push_back(std::string(1, phase) + " " + std::to_string(event.pair.a.slot) + "-" +
                    std::to_string(event.pair.b.slot) + (event.pair.kind == ContactKind::Collision ? "c" : ""));
  }
  return lines;
}

std::vector<std::string> RunStep(OverlapTracker& tracker, const std::vector<TrackedPair>& pairs) {
  std::vector<ContactEvent> events;
  tracker.BeginStep();
  for (const auto& pair : pairs) tracker.Add(pair);
  tracker.EndStep(events);
  return Describe(events);
}

TEST(OverlapTracker, ReportsEnterOnceThenStayThenExit) {
  OverlapTracker tracker;
  EXPECT_EQ(RunStep(tracker, {Pair(1, 2)}), (std::vector<std::string>{"E 1-2"}));
  EXPECT_EQ(RunStep(tracker, {Pair(1, 2)}), (std::vector<std::string>{"S 1-2"}));
  EXPECT_EQ(RunStep(tracker, {}), (std::vector<std::string>{"X 1-2"}));
  EXPECT_TRUE(RunStep(tracker, {}).empty());
}

TEST(OverlapTracker, OrdersExitsThenEntersThenStaysByIdsWhateverTheInputOrder) {
  OverlapTracker tracker;
  RunStep(tracker, {Pair(5, 9), Pair(1, 3), Pair(2, 4)});
  EXPECT_EQ(RunStep(tracker, {Pair(7, 8), Pair(2, 4), Pair(1, 2), Pair(1, 3)}),
            (std::vector<std::string>{"X 5-9", "E 1-2", "E 7-8", "S 1-3", "S 2-4"}));
  EXPECT_EQ(tracker.Pairs().size(), 4u);
}

TEST(OverlapTracker, ADifferentKindExitsTheOldAndEntersTheNew) {
  OverlapTracker tracker;
  RunStep(tracker, {Pair(1, 2, ContactKind::Trigger)});
  EXPECT_EQ(RunStep(tracker, {Pair(1, 2, ContactKind::Collision)}), (std::vector<std::string>{"X 1-2", "E 1-2c"}));
}

TEST(OverlapTracker, RemovingAColliderTakesAllItsPairs) {
  OverlapTracker tracker;
  RunStep(tracker, {Pair(1, 2), Pair(2, 3), Pair(3, 4)});
  std::vector<TrackedPair> removed;
  tracker.RemovePairsWith(ObjectId{2, 1}, removed);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(tracker.Pairs().size(), 1u);
  // The removed pairs do not exit again at the next step.
  EXPECT_EQ(RunStep(tracker, {Pair(3, 4)}), (std::vector<std::string>{"S 3-4"}));
}

}  // namespace
