/*
 * Feeds finger events to the input state by hand and checks what each frame then sees of the
 * touches. A frame has three steps in fixed order: feed, read, EndFrame, which moves the phases on
 * and drops touches that have ended. The table test does this on states of its own, while the
 * position test uses the host's input and lets Step end the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::InputState;
using engine::TouchPhase;
using engine::Vector2;

class TouchFeederTest : public testing_support::SceneFixture {};

// What the frame sees of the touches: "id:phase" per touch, in list order.
std::string Frame(const InputState& input) {
  // Indexed by the value of the phase, so the letters must keep the order of the TouchPhase enum.
  static const char* const kPhase[] = {"B", "M", "S", "E", "C"};
  std::string out;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const engine::Touch touch = input.GetTouch(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(touch.fingerId) + ":" + kPhase[static_cast<int>(touch.phase)];
  }
  return out;
}

// The entries of one script share an input state, so each frame builds on the touches left by
// those before it.
struct Script {
  const char* name;
  // Feeding before each frame, and what that frame sees.
  std::vector<std::pair<std::function<void(InputState&)>, std::string>> frames;
};

TEST_F(TouchFeederTest, FingersReportEachPhaseOnceThenDrop) {
  const Vector2 a{10, 10};
  const Vector2 b{20, 30};
  const auto none = [](InputState&) {};
  const Script scripts[] = {
      {"tap", {{[&](InputState& in) { in.PressFinger(0, a); }, "0:B"},
               {none, "0:S"},
               {[](InputState& in) { in.ReleaseFinger(0); }, "0:E"},
               {none, ""}}},
      {"move then stand", {{[&](InputState& in) { in.PressFinger(0, a); }, "0:B"},
                           {[&](InputState& in) { in.MoveFinger(0, b); }, "0:M"},
                           {none, "0:S"},
                           {[](InputState& in) { in.CancelFinger(0); }, "0:C"},
                           {none, ""}}},
      {"press and release between two frames", {{[&](InputState& in) {
                                                   // The release comes before any frame has seen the
                                                   // press, so it is held back: the first frame sees
                                                   // the begin and the next one the end. Otherwise such
                                                   // a short tap would be lost.
                                                   in.PressFinger(3, a);
                                                   in.ReleaseFinger(3);
                                                 },
                                                 "3:B"},
                                                {none, "3:E"},
                                                {none, ""}}},
      {"two fingers keep press order", {{[&](InputState& in) {
                                           // The list keeps the order of pressing, not of ids, so
                                           // 5 comes before 1. When 5 is dropped, 1 moves to the
                                           // front.
                                           in.PressFinger(5, a);
                                           in.PressFinger(1, b);
                                         },
                                         "5:B 1:B"},
                                        {[](InputState& in) { in.ReleaseFinger(5); }, "5:E 1:S"},
                                        {none, "1:S"}}},
      {"a pressed id replaces the touch without an end",
       {{[&](InputState& in) { in.PressFinger(0, a); }, "0:B"},
        {[&](InputState& in) { in.PressFinger(0, b); }, "0:B"},
        {none, "0:S"}}},
      {"a window over the screen cancels the fingers and takes the presses",
       {{[&](InputState& in) { in.PressFinger(0, a); }, "0:B"},
        {[](InputState& in) { in.SetScreenCovered(true); }, "0:C"},
        {[&](InputState& in) { in.PressFinger(1, b); }, ""},
        {[&](InputState& in) {
           // The press made while the screen was covered was dropped, not put off, so finger 1
           // must be pressed again to begin.
           in.SetScreenCovered(false);
           in.PressFinger(1, b);
         },
         "1:B"}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    // A new state for each script, so no finger is left over from the one before.
    InputState input;
    for (std::size_t frame = 0; frame < script.frames.size(); ++frame) {
      SCOPED_TRACE(frame);
      script.frames[frame].first(input);
      EXPECT_EQ(Frame(input), script.frames[frame].second);
      input.EndFrame();
    }
  }
}

TEST_F(TouchFeederTest, PositionsDeltasAndIgnoredFeeding) {
  InputState& input = Host().GetInput();
  input.PressFinger(2, {100, 200});
  EXPECT_TRUE(input.MoveFinger(2, {110, 200}));  // before the Began frame: position only
  Step();
  // The delta counts from the position at the last frame's end, {110, 200}: {130 - 110, 190 - 200}
  // gives {20, -10}. The next move to x = 140 is still measured from there and gives 30, not 10.
  input.MoveFinger(2, {130, 190});
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{130, 190}));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{20, -10}));
  input.MoveFinger(2, {140, 190});  // two moves before one frame add up
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{30, -10}));
  Step();
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2::Zero());
  // Move and release fall in one frame, which can show one phase only: the end wins, and the new
  // position is kept.
  input.MoveFinger(2, {150, 150});
  EXPECT_TRUE(input.ReleaseFinger(2));  // the end reports the moved position
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{150, 150}));
  // The ended touch stays in the list until the Step, but takes no more moves or releases. Feeding
  // a finger that was never pressed is refused in the same way.
  EXPECT_FALSE(input.MoveFinger(2, {1, 1}));
  EXPECT_FALSE(input.ReleaseFinger(2));
  EXPECT_FALSE(input.CancelFinger(9));
  Step();
  EXPECT_EQ(input.TouchCount(), 0);
  // The finger used above was 2, so the 0 cannot be a leftover of it.
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(TouchFeederTest, TheEditorOptionIsOffUnlessAsked) {
  EXPECT_FALSE(engine::Application::IsEditor());
  // The old engine must go first: a plain assignment would build the new one while the old still
  // lives. IsEditor is static and answers for the engine that is running.
  engine_.reset();
  engine::EngineOptions options;
  options.inEditor = true;
  engine_ = std::make_unique<engine::Engine>(std::move(options));
  EXPECT_TRUE(engine::Application::IsEditor());
}

}  // namespace
