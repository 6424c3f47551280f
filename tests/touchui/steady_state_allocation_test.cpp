#include <gtest/gtest.h>

#include "src/touchui/button.hpp"
#include "touchui/touchui_fixture.hpp"

#include "support/allocation_counter.hpp"

namespace {

class TouchAllocation : public touchui_testing::TouchUiFixture {};

// Eight fingers held and moving over a grid of 64 buttons: once the presses have been handled,
// the dispatch, the hit tests and the buttons' movement bookkeeping allocate nothing.
TEST_F(TouchAllocation, HeldFingersAllocateNothingOnceDown) {
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      engine::Engine::Construction scene(Host());
      game::ObserverCollider* target = Target("button", -3.5f + col, -2.8f + row * 0.7f);
      target->GetTransform().SetLocalScale({0.9f, 0.6f, 1});
      target->GetGameObject().AddComponent<game::Button>()->buttonActionType = game::ButtonActionType::Hold;
    }
  Step();
  for (int finger = 0; finger < 8; ++finger) Press(finger, -3.5f + finger, -2.8f + finger * 0.7f);
  Step(2);
  for (int finger = 0; finger < 8; ++finger) Move(finger, -3.5f + finger + 0.01f, -2.8f + finger * 0.7f);
  Step(30);  // the presses' scale tweens end
  const long allocations = testing_support::CountAllocations([&] {
    for (int frame = 0; frame < 30; ++frame) {
      for (int finger = 0; finger < 8; ++finger)
        Move(finger, -3.5f + finger + 0.01f * static_cast<float>(frame % 2), -2.8f + finger * 0.7f);
      Step();
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(observer->FindAvailableTouch(), -1);
}

}  // namespace
