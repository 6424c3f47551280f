#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/math/same_bits.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Bounds;
using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using engine::WheelCollider;
using engine::physics_detail::BroadPhase;

std::vector<int> BruteForce(const std::vector<Bounds>& boxes, const Bounds& query) {
  std::vector<int> hits;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    if (boxes[static_cast<std::size_t>(i)].Intersects(query)) hits.push_back(i);
  return hits;
}

// Every pair of boxes that the filters let through and that meet, by testing every pair.
std::vector<std::pair<int, int>> AllPairs(const std::vector<Bounds>& boxes, const std::vector<BroadPhase::Filter>& filters) {
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const BroadPhase::Filter& a = filters[i];
      const BroadPhase::Filter& b = filters[j];
      if (!a.active && !b.active) continue;
      if ((a.ignores & b.layerBit) != 0 || (b.ignores & a.layerBit) != 0) continue;
      if (boxes[i].Intersects(boxes[j])) pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
  return pairs;
}

// Boxes along a road (z), some very long ones among them (they start long before the queries
// they meet), and queries of every size: the answers are those of testing every box.
TEST(BroadPhaseQuery, FindsExactlyTheBoxesAQueryMeets) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(0.0f, 500.0f);
  std::uniform_real_distribution<float> across(-8.0f, 8.0f);
  std::uniform_real_distribution<float> size(0.2f, 4.0f);
  std::vector<Bounds> boxes;
  for (int i = 0; i < 400; ++i) {
    const bool road = i % 25 == 0;
    boxes.emplace_back(Vector3(across(random), across(random) * 0.2f, along(random)),
                       road ? Vector3(16.0f, 1.0f, 300.0f) : Vector3(size(random), size(random), size(random)));
  }
  boxes.emplace_back(Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f, 1.0f, 2.0f));  // its end touches the first query
  BroadPhase phase;
  std::vector<std::pair<int, int>> pairs;
  phase.FindPairs(boxes, pairs);

  std::vector<Bounds> queries{{{0.0f, 0.0f, 11.0f}, {1.0f, 1.0f, 0.0f}},  // a flat box at z 11
                              {{0.0f, 0.0f, -100.0f}, {1.0f, 1.0f, 1.0f}},  // before everything
                              {{0.0f, 0.0f, 250.0f}, {40.0f, 40.0f, 600.0f}}};  // around everything
  for (int i = 0; i < 200; ++i)
    queries.emplace_back(Vector3(across(random), across(random) * 0.2f, along(random)),
                         Vector3(size(random), size(random), size(random) * (i % 10 == 0 ? 20.0f : 1.0f)));
  std::vector<int> hits;
  for (const Bounds& query : queries) {
    phase.Query(boxes, query, hits);
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, BruteForce(boxes, query)) << "query at " << query.center.z;
  }
  phase.Query(boxes, queries[0], hits);
  EXPECT_NE(std::find(hits.begin(), hits.end(), static_cast<int>(boxes.size()) - 1), hits.end());
}

// Pairs found with filters are exactly the overlapping pairs that the filters let through: a
// crowd of passive boxes in one spot (a board of buttons) among active ones, layers that ignore
// each other, invalid layers (bit 0) meeting every layer; found again after the boxes move.
TEST(BroadPhasePairs, FiltersLeaveOutExactlyTheFilteredPairs) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> along(0.0f, 200.0f);
  std::uniform_real_distribution<float> across(-6.0f, 6.0f);
  std::uniform_real_distribution<float> size(0.2f, 3.0f);
  std::vector<Bounds> boxes;
  std::vector<BroadPhase::Filter> filters;
  std::array<std::uint32_t, 4> ignores{0b0010, 0b0001, 0b0100, 0};  // 0-1 ignore, 2 ignores itself
  for (int i = 0; i < 300; ++i) {
    const bool board = i < 60;
    boxes.emplace_back(board ? Vector3(0.1f * static_cast<float>(i % 7), 0.0f, 1.0f)
                             : Vector3(across(random), across(random) * 0.2f, along(random)),
                       board ? Vector3(0.8f, 0.3f, 0.1f) : Vector3(size(random), size(random), size(random)));
    const int layer = i % 5;  // 4 stands for an invalid layer
    BroadPhase::Filter filter;
    filter.layerBit = layer < 4 ? 1u << layer : 0u;
    filter.ignores = layer < 4 ? ignores[static_cast<std::size_t>(layer)] : 0u;
    filter.active = !board && i % 3 != 0;
    filters.push_back(filter);
  }
  boxes.emplace_back(Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 1.0f, 1.0f));  // an active box in the board
  filters.push_back({.layerBit = 1u << 3, .ignores = 0, .active = true});
  const auto expected = [&] { return AllPairs(boxes, filters); };
  BroadPhase phase;
  std::vector<std::pair<int, int>> pairs;
  for (int round = 0; round < 3; ++round) {
    phase.FindPairs(boxes, pairs, filters);
    std::sort(pairs.begin(), pairs.end());
    const auto wanted = expected();
    EXPECT_EQ(pairs, wanted) << "round " << round;
    EXPECT_GT(wanted.size(), 20u);
    for (std::size_t i = 60; i < boxes.size(); ++i) boxes[i].center.z += across(random);
  }
  // Without filters every overlapping pair counts, the board's among them.
  phase.FindPairs(boxes, pairs);
  EXPECT_GT(pairs.size(), 60u * 59u / 2u);
}

// Boxes kept from sweep to sweep while everything they are sorted and split by changes: they
// move (a little, or far), come (at the end) and go (from the end), change layer or kind
// (active or passive), layers start and stop ignoring each other (filters never seen before),
// boxes take NaN edges (on the sweep axis and across it) and lose them again, and the filters
// are dropped altogether. Every sweep's pairs and every query's hits are those of testing every
// pair and every box.
TEST(BroadPhasePairs, PairsAndHitsStayExactAsBoxesAndFiltersChange) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> along(0.0f, 120.0f);
  std::uniform_real_distribution<float> across(-5.0f, 5.0f);
  std::uniform_real_distribution<float> size(0.3f, 4.0f);
  std::uniform_int_distribution<int> layerOf(0, 4);
  std::uniform_int_distribution<int> coin(0, 2);
  // Layer 0 meets only itself (as the drive triggers do), 1 and 2 ignore each other, 3 meets
  // everything but layer 0, 4 everything.
  std::array<std::uint32_t, 5> ignores{0b11110, 0b00101, 0b00010, 0b00001, 0b00001};
  struct Kind {
    int layer = 0;
    bool active = true;
  };
  std::vector<Bounds> boxes;
  std::vector<Kind> kinds;
  const auto add = [&] {
    boxes.emplace_back(Vector3(across(random), across(random) * 0.3f, along(random)),
                       Vector3(size(random), size(random), size(random)));
    kinds.push_back({layerOf(random), coin(random) != 0});
  };
  for (int i = 0; i < 150; ++i) add();
  boxes[7].extents.y = std::numeric_limits<float>::infinity();  // meets every box it meets across x and z
  std::vector<BroadPhase::Filter> filters;
  std::vector<std::size_t> broken;  // boxes with a NaN edge
  BroadPhase phase;
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> hits;
  std::size_t found = 0;
  for (int round = 0; round < 72; ++round) {
    filters.clear();
    for (const Kind& kind : kinds)
      filters.push_back({.layerBit = 1u << kind.layer, .ignores = ignores[static_cast<std::size_t>(kind.layer)], .active = kind.active});
    phase.FindPairs(boxes, pairs, filters);
    std::sort(pairs.begin(), pairs.end());
    const auto wanted = AllPairs(boxes, filters);
    ASSERT_EQ(pairs, wanted) << "round " << round;
    found += wanted.size();
    for (int q = 0; q < 6; ++q) {
      const Bounds query(Vector3(across(random), 0.0f, along(random)), Vector3(size(random), 1.0f, size(random) * 3.0f));
      phase.Query(boxes, query, hits);
      std::sort(hits.begin(), hits.end());
      ASSERT_EQ(hits, BruteForce(boxes, query)) << "round " << round;
    }
    // What changes before the next sweep: most boxes creep, a few jump, then one kind of change.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (coin(random) == 0) boxes[i].center.z += across(random) * 0.2f;
      if (i % 37 == static_cast<std::size_t>(round) % 37) boxes[i].center.z = along(random);
    }
    std::uniform_int_distribution<std::size_t> anyBox(0, boxes.size() - 1);
    switch (round % 6) {
      case 0:
        for (int i = 0; i < 6; ++i) add();
        break;
      case 1:
        for (int i = 0; i < 5; ++i) {
          boxes.pop_back();
          kinds.pop_back();
        }
        std::erase_if(broken, [&](std::size_t i) { return i >= boxes.size(); });
        break;
      case 2:
        for (int i = 0; i < 6; ++i) kinds[anyBox(random)].layer = layerOf(random);
        break;
      case 3:
        for (int i = 0; i < 6; ++i) kinds[anyBox(random)].active ^= true;
        break;
      case 4: {
        // Layers 3 and 4 start or stop ignoring each other.
        ignores[3] ^= 0b10000;
        ignores[4] ^= 0b01000;
        break;
      }
      default:
        for (const std::size_t i : broken) boxes[i].center.z = along(random), boxes[i].extents.x = 1.0f;
        broken.clear();
        for (int i = 0; i < 4; ++i) {
          const std::size_t at = anyBox(random);
          (i % 2 == 0 ? boxes[at].center.z : boxes[at].extents.x) = std::numeric_limits<float>::quiet_NaN();
          broken.push_back(at);
        }
        break;
    }
  }
  EXPECT_GT(found, 72u * 40u);  // the boxes crowd enough for many pairs each sweep
  // Without filters every box may pair with every other.
  phase.FindPairs(boxes, pairs);
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, AllPairs(boxes, std::vector<BroadPhase::Filter>(boxes.size())));
}

// The boxes that changed are named, as the physics world names them: in many sweeps only the
// boxes of one list change (or none), so the lists without a changed box keep their proxies and
// reach as they were. While boxes of one kind or another move, come and go, change layer or kind
// and take NaN edges and lose them, every sweep's pairs and every query's hits are those of
// testing every pair and every box.
TEST(BroadPhasePairs, PairsAndHitsStayExactWhenTheChangedBoxesAreNamed) {
  std::mt19937 random(13);
  std::uniform_real_distribution<float> along(0.0f, 80.0f);
  std::uniform_real_distribution<float> across(-4.0f, 4.0f);
  std::uniform_real_distribution<float> size(0.3f, 3.0f);
  std::uniform_int_distribution<int> coin(0, 3);
  // Layer 0 meets only itself; 1 meets 1 and 2; 2 meets 1 only (its boxes passive or not).
  const std::array<std::uint32_t, 3> ignores{0b110, 0b001, 0b101};
  struct Kind {
    int layer = 0;
    bool active = true;
  };
  std::vector<Bounds> boxes;
  std::vector<Kind> kinds;
  const auto add = [&](int layer) {
    boxes.emplace_back(Vector3(across(random), across(random) * 0.3f, along(random)),
                       Vector3(size(random), size(random), size(random)));
    kinds.push_back({layer, layer != 2 || coin(random) == 0});
  };
  for (int i = 0; i < 180; ++i) add(i % 3);
  const auto filtersOf = [&] {
    std::vector<BroadPhase::Filter> filters;
    for (const Kind& kind : kinds)
      filters.push_back({.layerBit = 1u << kind.layer, .ignores = ignores[static_cast<std::size_t>(kind.layer)], .active = kind.active});
    return filters;
  };
  BroadPhase phase;
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> hits;
  std::vector<Bounds> lastBoxes;
  std::vector<BroadPhase::Filter> lastFilters;
  std::vector<std::uint8_t> changed;
  std::vector<std::size_t> lately;  // boxes that came, or changed layer or kind, since they last moved
  std::size_t found = 0;
  for (int round = 0; round < 60; ++round) {
    const std::vector<BroadPhase::Filter> filters = filtersOf();
    // A box counts as changed when its box or filter differs from the last sweep's at its index,
    // or now and then for no reason (a slot looked at that came out the same).
    changed.assign(boxes.size(), 0);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      changed[i] = i >= lastBoxes.size() || !engine::SameBits(boxes[i], lastBoxes[i]) || !(filters[i] == lastFilters[i]) ||
                   (round % 7 == 3 && i % 29 == 0);
    phase.FindPairs(boxes, pairs, filters, changed);
    std::sort(pairs.begin(), pairs.end());
    const auto wanted = AllPairs(boxes, filters);
    ASSERT_EQ(pairs, wanted) << "round " << round;
    found += wanted.size();
    for (int q = 0; q < 4; ++q) {
      const Bounds query(Vector3(across(random), 0.0f, along(random)), Vector3(size(random), 1.0f, size(random) * 4.0f));
      phase.Query(boxes, query, hits);
      std::sort(hits.begin(), hits.end());
      ASSERT_EQ(hits, BruteForce(boxes, query)) << "round " << round;
    }
    lastBoxes = boxes;
    lastFilters = filters;
    // Only the boxes of one layer move, a few of them far; every fourth round only the boxes that
    // came or changed layer or kind lately, alone in their lists.
    const int moving = round % 4;
    std::erase_if(lately, [&](std::size_t i) { return i >= boxes.size(); });
    if (moving == 3) {
      for (const std::size_t i : lately) boxes[i].center.z += 0.5f;
      lately.clear();
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (kinds[i].layer != moving) continue;
      if (coin(random) != 0) boxes[i].center.z += across(random) * 0.3f;
      if (i % 23 == static_cast<std::size_t>(round) % 23) boxes[i].center.z = along(random);
    }
    std::uniform_int_distribution<std::size_t> anyBox(0, boxes.size() - 1);
    switch (round % 10) {
      case 1:
        for (int i = 0; i < 4; ++i) {
          lately.push_back(boxes.size());
          add(i % 3);
        }
        break;
      case 9:
        for (int i = 0; i < 3; ++i) {
          boxes.pop_back();
          kinds.pop_back();
        }
        break;
      case 5:
        for (int i = 0; i < 2; ++i) {
          lately.push_back(anyBox(random));
          kinds[lately.back()].layer = (kinds[lately.back()].layer + 1) % 3;
          lately.push_back(anyBox(random));
          kinds[lately.back()].active ^= true;
        }
        break;
      case 7:
        boxes[anyBox(random)].center.z = std::numeric_limits<float>::quiet_NaN();
        boxes[anyBox(random)].extents.x = std::numeric_limits<float>::quiet_NaN();
        break;
      case 8:
        for (Bounds& box : boxes)
          if (std::isnan(box.center.z) || std::isnan(box.extents.x)) box = Bounds(Vector3(0.0f, 0.0f, along(random)), Vector3::One());
        break;
      default:
        break;
    }
  }
  EXPECT_GT(found, 60u * 30u);
}

// Boxes of one body key other than 0 never pair. While boxes move and take other keys (with
// their boxes and filters as they were, or with them), and come and go, every sweep's pairs are
// those of testing every pair.
TEST(BroadPhasePairs, BoxesOfOneBodyKeyNeverPair) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> along(0.0f, 30.0f);
  std::uniform_real_distribution<float> size(0.5f, 2.5f);
  std::uniform_int_distribution<std::uint32_t> key(0, 4);
  std::vector<Bounds> boxes;
  std::vector<BroadPhase::Filter> filters;
  std::vector<std::uint32_t> keys;
  const auto add = [&] {
    boxes.emplace_back(Vector3(0.0f, 0.0f, along(random)), Vector3(1.0f, 1.0f, size(random)));
    filters.push_back({.layerBit = 1, .ignores = 0, .active = boxes.size() % 3 != 0});
    keys.push_back(key(random));
  };
  for (int i = 0; i < 90; ++i) add();
  BroadPhase phase;
  std::vector<std::pair<int, int>> pairs;
  std::vector<Bounds> lastBoxes;
  std::vector<std::uint32_t> lastKeys;
  std::vector<std::uint8_t> changed;
  std::size_t left = 0;
  for (int round = 0; round < 40; ++round) {
    changed.assign(boxes.size(), 0);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      changed[i] = i >= lastBoxes.size() || !engine::SameBits(boxes[i], lastBoxes[i]) ||
                   keys[i] != lastKeys[i];
    phase.FindPairs(boxes, pairs, filters, changed, keys);
    std::sort(pairs.begin(), pairs.end());
    auto wanted = AllPairs(boxes, filters);
    const std::size_t all = wanted.size();
    std::erase_if(wanted, [&](std::pair<int, int> pair) {
      const std::uint32_t first = keys[static_cast<std::size_t>(pair.first)];
      return first != 0 && first == keys[static_cast<std::size_t>(pair.second)];
    });
    left += all - wanted.size();
    ASSERT_EQ(pairs, wanted) << "round " << round;
    lastBoxes = boxes;
    lastKeys = keys;
    // A few boxes take another key alone, a few others move, and now and then boxes come or go.
    std::uniform_int_distribution<std::size_t> anyBox(0, boxes.size() - 1);
    for (int k = 0; k < 4; ++k) keys[anyBox(random)] = key(random);
    for (int k = 0; k < 6; ++k) boxes[anyBox(random)].center.z += 0.5f;
    if (round % 5 == 2) {
      const std::size_t moved = anyBox(random);
      boxes[moved].center.z = along(random);
      keys[moved] = key(random);
    }
    if (round % 7 == 3) add();
    if (round % 7 == 5) {
      boxes.pop_back();
      filters.pop_back();
      keys.pop_back();
    }
  }
  EXPECT_GT(left, 40u * 5u);
}

// A box with a NaN lower edge, sorted among others, hides none of their pairs or hits.
TEST(BroadPhasePairs, ABoxWithANaNEdgeHidesNoPairs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Vector3 broken : {Vector3(0.0f, 0.0f, nan), Vector3(nan, 0.0f, 0.0f)}) {
    // Box 3 must pass the broken box 2 to sort before box 1, which it meets.
    std::vector<Bounds> boxes{{{0.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f}},
                              {{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
                              {{0.0f, 0.0f, 0.5f}, Vector3(1.0f, 1.0f, 1.0f) + broken},
                              {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
                              {{0.0f, 0.0f, 40.0f}, {1.0f, 1.0f, 1.0f}}};
    BroadPhase phase;
    std::vector<std::pair<int, int>> pairs;
    for (int round = 0; round < 2; ++round) {  // sorted afresh, then kept
      phase.FindPairs(boxes, pairs);
      EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 3}}));
      std::vector<int> hits;
      phase.Query(boxes, Bounds({0.0f, 0.0f, 0.5f}, {0.1f, 0.1f, 0.1f}), hits);
      std::sort(hits.begin(), hits.end());
      EXPECT_EQ(hits, (std::vector<int>{1, 3}));
    }
  }
}

// The sweep axis is chosen only now and then: while the boxes drift from a row along z into a
// row along x (and the best axis changes), every sweep's pairs and every query's hits stay those
// of testing every box.
TEST(BroadPhasePairs, PairsAndHitsStayExactWhileTheSpreadTurns) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> along(0.0f, 100.0f);
  std::uniform_real_distribution<float> size(0.5f, 3.0f);
  std::vector<Vector3> starts;
  std::vector<Bounds> boxes;
  for (int i = 0; i < 150; ++i) {
    starts.emplace_back(along(random), 0.0f, along(random));
    boxes.emplace_back(Vector3(), Vector3(size(random), size(random), size(random)));
  }
  BroadPhase phase;
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> hits;
  for (int round = 0; round <= 100; ++round) {
    const float t = static_cast<float>(round) / 100.0f;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      boxes[i].center = {starts[i].x * t, static_cast<float>(i % 3), starts[i].z * (1.0f - t)};
    phase.FindPairs(boxes, pairs);
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<int, int>> wanted;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        if (boxes[i].Intersects(boxes[j])) wanted.emplace_back(static_cast<int>(i), static_cast<int>(j));
    ASSERT_EQ(pairs, wanted) << "round " << round;
    const Bounds query(Vector3(50.0f * t, 1.0f, 50.0f * (1.0f - t)), Vector3(6.0f, 1.0f, 6.0f));
    phase.Query(boxes, query, hits);
    std::sort(hits.begin(), hits.end());
    ASSERT_EQ(hits, BruteForce(boxes, query)) << "round " << round;
  }
}

// Wheels over a long row of road slabs and clutter: the ground is found through the broad phase.
class WheelsOverManyColliders : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Slabs 10 m long with their tops at y = 0, a gap at z 200..210, and one long slab at y = -3
    // under the gap that starts far behind it.
    for (int i = 0; i < 40; ++i) {
      if (i == 20) continue;
      GameObject* slab = GameObject::Create("Slab");
      slab->GetTransform().SetPosition({0.0f, -0.5f, 5.0f + 10.0f * static_cast<float>(i)});
      slab->AddComponent<BoxCollider>()->size = {12.0f, 1.0f, 10.0f};
    }
    GameObject* low = GameObject::Create("Low");
    low->GetTransform().SetPosition({0.0f, -3.5f, 105.0f});
    low->AddComponent<BoxCollider>()->size = {12.0f, 1.0f, 210.0f};
    // A trigger volume just under the wheels, which the wheels must look through.
    GameObject* volume = GameObject::Create("Volume");
    volume->GetTransform().SetPosition({0.0f, 0.1f, 300.0f});
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->size = {12.0f, 0.2f, 10.0f};
    trigger->isTrigger = true;
  }

  WheelCollider* WheelAt(Vector3 position) {
    GameObject* car = GameObject::Create("Car");
    car->GetTransform().SetPosition(position);
    car->AddComponent<Rigidbody>()->isKinematic = true;
    // The car's own body box sits right under the wheel: it is no ground for it.
    auto* own = car->AddComponent<BoxCollider>();
    own->size = {1.0f, 0.2f, 1.0f};
    own->center = {0.0f, -0.3f, 0.0f};
    GameObject* at = GameObject::Create("Wheel", &car->GetTransform());
    auto* wheel = at->AddComponent<WheelCollider>();
    wheel->radius = 0.4f;
    wheel->suspensionDistance = 0.2f;
    return wheel;
  }
};

TEST_F(WheelsOverManyColliders, EachWheelFindsItsOwnGroundOnly) {
  WheelCollider* onRoad = WheelAt({0.0f, 0.5f, 95.0f});
  WheelCollider* overGap = WheelAt({0.0f, 0.5f, 205.0f});
  WheelCollider* overLowSlab = WheelAt({0.0f, -2.5f, 205.0f});
  WheelCollider* overTrigger = WheelAt({0.0f, 0.5f, 300.0f});
  WheelCollider* pastTheEnd = WheelAt({0.0f, 0.5f, 420.0f});
  Step(1, 0.02f);
  EXPECT_TRUE(onRoad->IsGrounded());
  EXPECT_NEAR(onRoad->GroundHeight(), 0.0f, 1e-4f);
  EXPECT_FALSE(overGap->IsGrounded());
  EXPECT_TRUE(overLowSlab->IsGrounded());
  EXPECT_NEAR(overLowSlab->GroundHeight(), -3.0f, 1e-4f);
  EXPECT_TRUE(overTrigger->IsGrounded());
  EXPECT_NEAR(overTrigger->GroundHeight(), 0.0f, 1e-4f);  // the road under the volume
  EXPECT_FALSE(pastTheEnd->IsGrounded());

  // Moved onto the road, the wheel over the gap finds it at the next step.
  overGap->GetTransform().Parent()->SetPosition({0.0f, 0.5f, 215.0f});
  Step(1, 0.02f);
  EXPECT_TRUE(overGap->IsGrounded());
}

// Shapes are kept between steps: a change of the shape's own fields, or of a parent's pose, is
// seen at the next query all the same.
TEST_F(WheelsOverManyColliders, AKeptShapeFollowsItsFieldsAndItsParents) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* object = GameObject::Create("Box", &holder->GetTransform());
  object->GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
  auto* box = object->AddComponent<BoxCollider>();
  const auto hitsBox = [&](Vector3 origin) {
    const auto hit = engine::Physics::Raycast(origin, Vector3::Down(), 2.0f);
    return hit && hit->collider == box;
  };
  EXPECT_TRUE(hitsBox({0.0f, 6.0f, 0.0f}));
  EXPECT_FALSE(hitsBox({2.0f, 6.0f, 0.0f}));
  box->size = {6.0f, 1.0f, 1.0f};
  EXPECT_TRUE(hitsBox({2.0f, 6.0f, 0.0f}));
  holder->GetTransform().SetPosition({0.0f, 0.0f, 50.0f});
  EXPECT_FALSE(hitsBox({2.0f, 6.0f, 0.0f}));
  EXPECT_TRUE(hitsBox({2.0f, 6.0f, 50.0f}));
  box->center = {0.0f, 0.0f, 3.0f};
  EXPECT_TRUE(hitsBox({2.0f, 6.0f, 53.0f}));
}

// A box that only moves keeps its axes and extents and takes a new centre: its kept shape is
// at every step bit for bit the shape worked out afresh, also when it turns, when its size
// changes and when a parent's scale flips sign (the same half sizes with the centre mirrored).
TEST_F(WheelsOverManyColliders, AKeptBoxShapeEqualsAFreshOne) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* object = GameObject::Create("Box", &holder->GetTransform());
  holder->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
  auto* box = object->AddComponent<BoxCollider>();
  box->size = {1.0f, 2.0f, 3.0f};
  box->center = {0.5f, 0.25f, -1.0f};
  const auto same = [&](const char* step) {
    engine::physics_detail::WorldShape fresh;
    box->ComputeWorldShape(fresh);
    const engine::physics_detail::WorldShape& kept = box->WorldShape();
    const auto bits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    EXPECT_TRUE(bits(kept.center, fresh.center) && bits(kept.axes, fresh.axes) &&
                bits(kept.halfExtents, fresh.halfExtents) && bits(kept.p0, fresh.p0) && bits(kept.p1, fresh.p1) &&
                bits(kept.bounds.center, fresh.bounds.center) && bits(kept.bounds.extents, fresh.bounds.extents) &&
                kept.kind == fresh.kind && kept.radius == fresh.radius)
        << step;
  };
  same("first");
  for (int i = 1; i <= 3; ++i) {
    holder->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 7.0f * static_cast<float>(i)});
    same("moved");
  }
  object->GetTransform().SetLocalRotation(engine::Quaternion::Euler(10.0f, 0.0f, 5.0f));
  same("turned");
  holder->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  same("moved after turning");
  box->size = {2.0f, 2.0f, 3.0f};
  same("resized");
  holder->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  same("mirrored");
  box->center = {0.0f, 0.0f, 2.0f};
  same("centre moved");
  holder->GetTransform().SetLocalScale({-1.0f, 2.0f, 1.0f});
  same("scaled");
}

}  // namespace
