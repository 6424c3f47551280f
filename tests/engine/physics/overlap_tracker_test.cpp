#include "engine/physics/overlap_tracker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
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

// An event with its pair copied out of the tracker (or made by the full computation).
struct Heard {
  ContactPhase phase;
  TrackedPair pair;
};

std::vector<Heard> Copied(const std::vector<ContactEvent>& events) {
  std::vector<Heard> heard;
  for (const auto& event : events) heard.push_back({event.phase, *event.pair});
  return heard;
}

// "E 1-2", "S 1-3", "X 2-4": phase and slots, trigger pairs; "c" marks a collision pair.
std::vector<std::string> Describe(const std::vector<Heard>& events) {
  std::vector<std::string> lines;
  for (const auto& event : events) {
    const char phase = event.phase == ContactPhase::Enter ? 'E' : (event.phase == ContactPhase::Stay ? 'S' : 'X');
    lines.push_back(std::string(1, phase) + " " + std::to_string(event.pair.a.slot) + "-" +
                    std::to_string(event.pair.b.slot) + (event.pair.kind == ContactKind::Collision ? "c" : ""));
  }
  return lines;
}
std::vector<std::string> Describe(const std::vector<ContactEvent>& events) { return Describe(Copied(events)); }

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

// The events as the full computation gives them: every pair of both steps ordered by ids then
// kind, exits, then enters, then stays.
std::vector<Heard> ExpectedEvents(std::vector<TrackedPair> before, std::vector<TrackedPair> now) {
  auto key = [](const TrackedPair& p) { return std::tuple(p.a, p.b, p.kind); };
  auto less = [&](const TrackedPair& x, const TrackedPair& y) { return key(x) < key(y); };
  std::sort(before.begin(), before.end(), less);
  std::sort(now.begin(), now.end(), less);
  auto in = [&](const std::vector<TrackedPair>& set, const TrackedPair& p) {
    return std::binary_search(set.begin(), set.end(), p, less);
  };
  std::vector<Heard> events;
  for (const auto& p : before)
    if (!in(now, p)) events.push_back({ContactPhase::Exit, p});
  for (const auto& p : now)
    if (!in(before, p)) events.push_back({ContactPhase::Enter, p});
  for (const auto& p : now)
    if (in(before, p)) events.push_back({ContactPhase::Stay, p});
  return events;
}

std::vector<std::string> Expected(const std::vector<TrackedPair>& before, const std::vector<TrackedPair>& now) {
  return Describe(ExpectedEvents(before, now));
}

// The generations of each event's ids, "a.b " per event.
std::string Ids(const std::vector<Heard>& events) {
  std::string text;
  for (const auto& event : events)
    text += std::to_string(event.pair.a.generation) + "." + std::to_string(event.pair.b.generation) + " ";
  return text;
}
std::string Ids(const std::vector<ContactEvent>& events) { return Ids(Copied(events)); }

// The tracker keeps last step's sorting order and tries it first: it must notice every way the
// next step's pairs can differ from it (another order, another pair in the same place, a slot
// that came back with a new generation, slots too large for its short keys).
TEST(OverlapTracker, MatchesTheFullComputationAsThePairsChange) {
  std::mt19937 random(7);
  OverlapTracker tracker;
  std::vector<TrackedPair> before;
  std::vector<std::uint32_t> generation(13, 1);  // slots 0-12: a replaced pair takes slots up to 12
  const std::uint32_t bigSlot = 1u << 25;
  for (int step = 0; step < 400; ++step) {
    std::vector<TrackedPair> now = before;
    switch (random() % 6) {
      case 0:  // the same pairs, same order
        break;
      case 1:  // the same pairs, shuffled
        std::shuffle(now.begin(), now.end(), random);
        break;
      case 2:  // one pair replaced in its place
        if (!now.empty()) {
          const auto a = static_cast<std::uint32_t>(random() % 11) + 1;
          now[random() % now.size()] = {ObjectId{a, generation[a]}, ObjectId{a + 1, generation[a + 1]},
                                        random() % 2 ? ContactKind::Trigger : ContactKind::Collision, {}};
        }
        break;
      case 3: {  // a slot comes back with a newer generation
        const auto slot = static_cast<std::uint32_t>(random() % 12);
        ++generation[slot];
        for (auto& p : now) {
          if (p.a.slot == slot) p.a.generation = generation[slot];
          if (p.b.slot == slot) p.b.generation = generation[slot];
        }
        break;
      }
      case 4:  // a pair with a slot beyond the short keys
        now.push_back({ObjectId{2, generation[2]}, ObjectId{bigSlot + static_cast<std::uint32_t>(random() % 3), 1},
                       ContactKind::Trigger, {}});
        break;
      default:  // a new pair, or one less
        if (random() % 2 && !now.empty()) {
          now.erase(now.begin() + static_cast<std::ptrdiff_t>(random() % now.size()));
        } else {
          const auto a = static_cast<std::uint32_t>(random() % 6) + 1;
          const auto b = a + 1 + static_cast<std::uint32_t>(random() % 5);
          now.push_back({ObjectId{a, generation[a]}, ObjectId{b, generation[b]}, ContactKind::Trigger, {}});
        }
        break;
    }
    // Each pair once, as the physics world adds them.
    std::vector<TrackedPair> unique;
    for (const auto& p : now)
      if (std::none_of(unique.begin(), unique.end(),
                       [&](const TrackedPair& q) { return q.a == p.a && q.b == p.b && q.kind == p.kind; }))
        unique.push_back(p);
    std::vector<ContactEvent> events;
    tracker.BeginStep();
    for (const auto& p : unique) tracker.Add(p);
    tracker.EndStep(events);
    ASSERT_EQ(Describe(events), Expected(before, unique)) << "step " << step;
    ASSERT_EQ(Ids(events), Ids(ExpectedEvents(before, unique))) << "step " << step;
    ASSERT_EQ(tracker.Pairs().size(), unique.size());
    before = unique;
  }
}

// A slot that came back with a newer generation orders by the generation, whatever the other side.
TEST(OverlapTracker, OrdersAReusedSlotByItsGeneration) {
  OverlapTracker tracker;
  std::vector<ContactEvent> events;
  tracker.BeginStep();
  tracker.Add({ObjectId{1, 5}, ObjectId{2, 1}, ContactKind::Trigger, {}});
  tracker.Add({ObjectId{1, 3}, ObjectId{3, 1}, ContactKind::Trigger, {}});
  tracker.EndStep(events);
  EXPECT_EQ(Ids(events), "3.1 5.1 ");
}

}  // namespace

namespace {

// Everything an event carries that the tracker passes on: phase, both ids, kind and the contact.
std::string Full(engine::physics_detail::ContactPhase phase, const TrackedPair& p) {
  return std::to_string(static_cast<int>(phase)) + ":" + std::to_string(p.a.slot) + "." +
         std::to_string(p.a.generation) + "-" + std::to_string(p.b.slot) + "." + std::to_string(p.b.generation) +
         "/" + std::to_string(static_cast<int>(p.kind)) + "@" + std::to_string(p.contact.separation);
}

std::vector<std::string> Full(const std::vector<Heard>& events) {
  std::vector<std::string> lines;
  for (const auto& event : events) lines.push_back(Full(event.phase, event.pair));
  return lines;
}
std::vector<std::string> Full(const std::vector<ContactEvent>& events) { return Full(Copied(events)); }

// A busy road: about forty pairs, most of them staying while the order they are added in changes,
// a few coming and going, kinds changing, a slot coming back with a new generation (at times
// while the old one still touches), slots beyond the short keys, and colliders leaving between
// steps. Each step's pairs carry their own contact, so a stay must pass on this step's. A
// collider leaves while last step's events may still be delivered: they must read as before.
TEST(OverlapTracker, MatchesTheFullComputationOnABusyRoad) {
  std::mt19937 random(11);
  OverlapTracker tracker;
  constexpr std::uint32_t kSlots = 60;
  std::vector<std::uint32_t> generation(kSlots, 1);
  std::vector<TrackedPair> before;
  std::vector<ContactEvent> lastEvents;
  std::vector<std::string> lastHeard;
  const auto make = [&](std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return TrackedPair{ObjectId{a, generation[a]}, ObjectId{b, generation[b]},
                       random() % 4 ? ContactKind::Trigger : ContactKind::Collision, {}};
  };
  for (int step = 0; step < 3000; ++step) {
    std::vector<TrackedPair> now = before;
    const unsigned change = random() % 10;
    if (change == 0 && !now.empty()) {  // a kind changes
      auto& p = now[random() % now.size()];
      p.kind = p.kind == ContactKind::Trigger ? ContactKind::Collision : ContactKind::Trigger;
    } else if (change == 1) {  // a slot comes back, the old generation still touching sometimes
      const auto slot = static_cast<std::uint32_t>(random() % (kSlots - 1)) + 1;
      const bool keepOld = random() % 2;
      ++generation[slot];
      for (auto& p : now) {
        if (!keepOld && p.a.slot == slot) p.a.generation = generation[slot];
        if (!keepOld && p.b.slot == slot) p.b.generation = generation[slot];
      }
      if (keepOld) now.push_back(make(slot, slot % 7 + 50));
    } else if (change == 2) {  // a slot beyond the short keys, for a step or two
      now.push_back({ObjectId{3, generation[3]}, ObjectId{(1u << 24) + static_cast<std::uint32_t>(random() % 2), 1},
                     ContactKind::Trigger, {}});
    } else if (change == 3 && !now.empty()) {  // a collider leaves the world (touching nothing at times)
      const ObjectId leaving = random() % 4 ? now[random() % now.size()].a : ObjectId{kSlots - 1, 1000};
      std::vector<TrackedPair> removed;
      tracker.RemovePairsWith(leaving, removed);
      ASSERT_EQ(Full(lastEvents), lastHeard) << "step " << step;
      std::vector<TrackedPair> expectedRemoved;
      for (const auto& p : before)
        if (p.a == leaving || p.b == leaving) expectedRemoved.push_back(p);
      ASSERT_EQ(Full(ExpectedEvents({}, removed)), Full(ExpectedEvents({}, expectedRemoved))) << "step " << step;
      std::erase_if(before, [&](const TrackedPair& p) { return p.a == leaving || p.b == leaving; });
      std::erase_if(now, [&](const TrackedPair& p) { return p.a == leaving || p.b == leaving; });
    }
    if (random() % 2) std::erase_if(now, [&](const TrackedPair& p) { return p.b.slot >= kSlots; });
    // Pairs come and go, more of them while there are few.
    const int comings = now.size() < 40 ? static_cast<int>(random() % 4) : static_cast<int>(random() % 2);
    const int goings = now.size() > 40 ? static_cast<int>(random() % 4) : static_cast<int>(random() % 2);
    for (int k = 0; k < goings && !now.empty(); ++k)
      now.erase(now.begin() + static_cast<std::ptrdiff_t>(random() % now.size()));
    for (int k = 0; k < comings; ++k) {
      const auto a = static_cast<std::uint32_t>(random() % (kSlots - 1)) + 1;
      auto b = static_cast<std::uint32_t>(random() % (kSlots - 1)) + 1;
      if (b == a) b = a % (kSlots - 1) + 1;
      now.push_back(make(a, b));
    }
    if (random() % 2) std::shuffle(now.begin(), now.end(), random);
    std::vector<TrackedPair> unique;
    for (const auto& p : now)
      if (std::none_of(unique.begin(), unique.end(),
                       [&](const TrackedPair& q) { return q.a == p.a && q.b == p.b && q.kind == p.kind; }))
        unique.push_back(p);
    for (std::size_t k = 0; k < unique.size(); ++k) unique[k].contact.separation = static_cast<float>(step * 100 + k);

    std::vector<ContactEvent> events;
    tracker.BeginStep();
    for (const auto& p : unique) tracker.Add(p);
    tracker.EndStep(events);
    ASSERT_EQ(Full(events), Full(ExpectedEvents(before, unique))) << "step " << step;
    std::vector<std::string> pairs;
    for (const auto& p : tracker.Pairs()) pairs.push_back(Full(ContactPhase::Stay, p));
    std::vector<std::string> expectedPairs;
    for (const auto& event : ExpectedEvents({}, unique)) expectedPairs.push_back(Full(ContactPhase::Stay, event.pair));
    ASSERT_EQ(pairs, expectedPairs) << "step " << step;
    lastEvents = events;
    lastHeard = Full(events);
    before = unique;
  }
}

}  // namespace
