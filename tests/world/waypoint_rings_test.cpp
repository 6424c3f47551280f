/*
 * Pins down the rings of waypoints kept per lane: adding wraps round and overwrites the oldest,
 * and the queries tell which slot a car heads for, where it aims, where it can turn back and which
 * slot holds a place. The tests fill one lane at known positions, so each answer can be worked out
 * by hand. Slots are ring positions: the one before slot 0 is the last, and an unwritten slot
 * yields -1 or no aim.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/world/waypoint_rings.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::Waypoint;
using game::WaypointManager;

class WaypointRingsTest : public testing_support::SceneFixture {
 protected:
  WaypointRingsTest() { testing_support::ResetGameStatics(); }
  ~WaypointRingsTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  WaypointManager* Rings(int lanes, int slots = 100) {
    auto* rings = GameObject::Create("Waypoints")->AddComponent<WaypointManager>();
    // Lane count and size go in before Awake, which prepares the rings from them. Calling it by
    // hand makes them usable without a step.
    rings->numberOfLanes = lanes;
    rings->maxWaypointsCount = slots;
    rings->Awake();
    return rings;
  }
  Waypoint* Point(Vector3 at, float speed = 0.0f) {
    GameObject* object = GameObject::Create("WP");
    object->GetTransform().SetPosition(at);
    auto* point = object->AddComponent<Waypoint>();
    point->speed = speed;
    return point;
  }
  GameObject* Car(Vector3 at) {
    GameObject* car = GameObject::Create("Car");
    car->GetTransform().SetPosition(at);
    return car;
  }
};

TEST_F(WaypointRingsTest, ARingKeepsTheNewestWaypointsAndWraps) {
  WaypointManager* rings = Rings(1);
  std::vector<Waypoint*> points;
  for (int i = 0; i < 250; ++i) {
    points.push_back(Point({0.0f, 0.0f, static_cast<float>(i)}));
    rings->AddWaypoint(0, 0, points.back());
  }
  // 250 writes into 100 slots make two full laps and 50 more, so the next write goes to slot 50.
  // Slots 0 to 49 hold points 200 to 249, while 50 to 99 still hold 150 to 199.
  EXPECT_EQ(rings->waypointIndexes[0], 50);
  EXPECT_EQ(rings->WaypointAt(0, 0), &points[200]->GetGameObject());
  EXPECT_EQ(rings->WaypointAt(49, 0), &points[249]->GetGameObject());
  EXPECT_EQ(rings->GetPreviousWaypointIndex(0, 0), 99);
}

TEST_F(WaypointRingsTest, AdvancesPastSixtyPercentOfTheSegment) {
  WaypointManager* rings = Rings(1);
  for (int i = 0; i < 100; ++i) rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, 10.0f * static_cast<float>(i)}));
  // Segment from slot 4 (z 40) to slot 5 (z 50).
  EXPECT_EQ(rings->GetNextWaypointIndex(*Car({0.0f, 0.0f, 45.0f}), 5, 0), 5);
  // 6.1 of the 10 units is 61 %, so the car moves on to slot 6, while at 45 it was only halfway
  // and kept slot 5. At 989 it is 90 % along the last segment, and the slot after 99 wraps to 0.
  EXPECT_EQ(rings->GetNextWaypointIndex(*Car({0.0f, 0.0f, 46.1f}), 5, 0), 6);
  // From slot 99 the next is slot 0 (the segment 98 -> 99).
  EXPECT_EQ(rings->GetNextWaypointIndex(*Car({0.0f, 0.0f, 989.0f}), 99, 0), 0);
}

TEST_F(WaypointRingsTest, EmptySlotsAnswerMinusOneAndNoAim) {
  WaypointManager* rings = Rings(1);
  // Two points make one complete segment, the one ending in slot 1. The last check asks for that
  // slot, so its -1 comes from the lane alone.
  rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, 0.0f}));
  rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, 10.0f}));
  // Slot 0's previous slot (99) was never written; slot -1 holds nothing.
  EXPECT_EQ(rings->GetNextWaypointIndex(*Car({}), 0, 0), -1);
  EXPECT_FALSE(rings->GetTargetPosition({}, 20, 0, 0).has_value());
  EXPECT_FALSE(rings->GetTargetPosition({}, 20, -1, 0).has_value());
  EXPECT_EQ(rings->GetNextWaypointIndex(*Car({}), 1, 5), -1);  // no such lane
}

TEST_F(WaypointRingsTest, AimsAheadOnTheSegmentNeverPastItsEnd) {
  WaypointManager* rings = Rings(1);
  rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, 0.0f}));
  rings->AddWaypoint(0, 0, Point({0.0f, 2.0f, 10.0f}));
  rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, 100.0f}));
  // 20 ahead on a segment of length 10: the end waypoint, at its own height.
  EXPECT_EQ(*rings->GetTargetPosition({0.0f, 0.0f, 1.0f}, 20, 1, 0), (Vector3{0.0f, 2.0f, 10.0f}));
  // Behind the start of a long segment: 20 along it from the start, at 20 x its slope.
  const Vector3 d = Vector3{0.0f, -2.0f, 90.0f}.Normalized();
  // The direction is about (0, -0.0222, 0.9998), which puts the aim near z 29.995 and y -0.444.
  // The height is 20 times the slope alone, without the start's own height of 2.
  const Vector3 aim = *rings->GetTargetPosition({0.0f, 0.0f, -5.0f}, 20, 2, 0);
  EXPECT_NEAR(aim.z, 10.0f + d.z * 20.0f, 1e-4f);
  EXPECT_NEAR(aim.y, d.y * 20.0f, 1e-4f);
}

TEST_F(WaypointRingsTest, TurnsBackFiveSlotsOrFindsNothing) {
  WaypointManager* rings = Rings(1);
  for (int i = 0; i < 10; ++i) rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, static_cast<float>(i)}));
  // Five slots back from 8 is 3. From 3 it is -2, which wraps to 98 and counts only once that slot
  // has been filled.
  EXPECT_EQ(rings->GetNextOppositeWaypoint(8, 0), 3);
  EXPECT_EQ(rings->GetNextOppositeWaypoint(3, 0), -1);  // slot 98 never written
  for (int i = 10; i < 100; ++i) rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, static_cast<float>(i)}));
  EXPECT_EQ(rings->GetNextOppositeWaypoint(3, 0), 98);
}

TEST_F(WaypointRingsTest, FindsTheNewestWaypointAtAPlaceOrLogs) {
  WaypointManager* rings = Rings(1);
  rings->AddWaypoint(0, 0, Point({1.0f, 0.0f, 5.0f}, 10.0f));
  rings->AddWaypoint(0, 0, Point({0.0f, 0.0f, 9.0f}));
  // Same place as the first point but a different speed, so the lookup, which goes by position,
  // has two matches. Slot 2 and speed 20 show that the newer one wins over slot 0 with speed 10.
  Waypoint* twin = Point({1.0f, 0.0f, 5.0f}, 20.0f);
  rings->AddWaypoint(0, 0, twin);
  EXPECT_EQ(rings->GetWaypointIndex(twin->GetGameObject(), 0), 2);
  EXPECT_FLOAT_EQ(rings->GetMaxVelocityVehicleCanDrive(2, 0), 20.0f);
  EXPECT_EQ(rings->GetWaypointIndex(*Car({7.0f, 0.0f, 7.0f}), 0), -1);
  EXPECT_TRUE(log.Contains("xxx end: 100"));
  EXPECT_TRUE(log.Contains("waypoint index was NOT found"));
}

TEST_F(WaypointRingsTest, ABadRingSizeIsLoggedAndTheDefaultUsed) {
  // Awake runs inside Rings, so the size of 0 is already replaced by 100 when the manager comes
  // back.
  WaypointManager* rings = Rings(1, 0);
  EXPECT_EQ(rings->maxWaypointsCount, 100);
  EXPECT_TRUE(log.Contains("ring size 0 is not positive"));
}

TEST_F(WaypointRingsTest, InstanceWarnsWhenThereIsNone) {
  // The lookup itself writes the warning, so it has to come before the log check.
  EXPECT_EQ(WaypointManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("No WaypointManager found!!!"));
}

}  // namespace
