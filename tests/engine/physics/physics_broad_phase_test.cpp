#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// Counts the contacts it hears and checks that they come only from its neighbours in the row.
class RowNeighbour : public engine::Component {
 public:
  explicit RowNeighbour(int index) : index_(index) {}
  void OnTriggerEnter(engine::Collider& other) override { Hear(other, enters); }
  void OnTriggerStay(engine::Collider& other) override { Hear(other, stays); }
  int enters = 0;
  int stays = 0;
  int strangers = 0;

 private:
  void Hear(engine::Collider& other, int& count) {
    ++count;
    const int otherIndex = other.GetGameObject().GetComponent<RowNeighbour>()->index_;
    if (otherIndex != index_ - 1 && otherIndex != index_ + 1) ++strangers;
  }
  int index_;
};

class PhysicsBroadPhase : public testing_support::SceneFixture {
 protected:
  static constexpr int kCount = 300;
  static bool Lifted(int index) { return index % 10 == 5; }

  // Unit trigger boxes 0.75 m apart along z (the road's direction), so each touches the next
  // one only; every tenth box from the sixth on is lifted out of the row and touches nothing.
  PhysicsBroadPhase() {
    for (int i = 0; i < kCount; ++i) {
      GameObject* object = GameObject::Create("Box" + std::to_string(i));
      object->GetTransform().SetPosition({0.1f * static_cast<float>(i % 3), Lifted(i) ? 3.0f : 0.0f, 0.75f * static_cast<float>(i)});
      object->AddComponent<engine::BoxCollider>()->isTrigger = true;
      neighbours.push_back(object->AddComponent<RowNeighbour>(i));
    }
  }

  // Pairs (i, i + 1) where neither box is lifted.
  static int ExpectedPairs() {
    int pairs = 0;
    for (int i = 0; i + 1 < kCount; ++i) pairs += !Lifted(i) && !Lifted(i + 1);
    return pairs;
  }

  std::vector<RowNeighbour*> neighbours;
};

TEST_F(PhysicsBroadPhase, AFullRowYieldsOnlyTheTouchingPairs) {
  Step(2, 0.02f);
  EXPECT_EQ(engine::Physics::World().TouchingPairCount(), ExpectedPairs());
  int enters = 0;
  for (int i = 0; i < kCount; ++i) {
    const RowNeighbour& each = *neighbours[static_cast<std::size_t>(i)];
    EXPECT_EQ(each.strangers, 0) << "box " << i;
    EXPECT_EQ(each.enters, each.stays) << "box " << i;
    if (Lifted(i)) {
      EXPECT_EQ(each.enters, 0) << "box " << i;
    }
    enters += each.enters;
  }
  EXPECT_EQ(enters, 2 * ExpectedPairs());
}

#ifdef NDEBUG
TEST_F(PhysicsBroadPhase, AStepOfTheRowTakesUnderAMillisecond) {
  Step(10, 0.02f);  // warm the buffers
  std::vector<double> milliseconds;
  for (int i = 0; i < 50; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Step(1, 0.02f);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  EXPECT_LT(milliseconds[milliseconds.size() / 2], 1.0);  // the median frame, with one physics step
}
#endif

}  // namespace
