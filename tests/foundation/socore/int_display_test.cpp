/*
 * Checks the text an IntDisplay writes to its label: a prefix followed by offset + value x
 * multiplier. The display listens to its value variable and rewrites the label on each change,
 * either at once or as a count over several frames. Make wires a display to the fixture's two
 * variables, and the tests then change these and read the result through Shown. Displays made
 * earlier in a test go on following the same variable, while Shown reads the label of the newest.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/socore/int_display.hpp"

namespace {

using engine::LogLevel;
using game::SOCore::IntVariable;
using game::SOCore::UI::IntDisplay;

class IntDisplayTest : public foundation_testing::FoundationFixture {
 protected:
  // The defaults describe a fully wired display, so a test names only what differs.
  struct Settings {
    bool withLabel = true;
    bool withVariable = true;
    bool withMultiplier = true;
    bool animate = false;
    float animationSpeed = 1.0f;
  };

  IntDisplay& Make(Settings settings) {
    engine::Engine::Construction build(Host());
    engine::GameObject* object = engine::GameObject::Create("Reward");
    // Remembered even when the display gets no label, so Shown can prove that the text stayed
    // empty.
    text = object->AddComponent<engine::Text>();
    auto* display = object->AddComponent<IntDisplay>();
    if (settings.withLabel) display->label = text;
    if (settings.withVariable) display->variable = &value;
    if (settings.withMultiplier) display->multiplier = &factor;
    display->prefix = "x";
    display->offset = 2;
    display->animate = settings.animate;
    display->animationSpeed = settings.animationSpeed;
    return *display;
  }
  [[nodiscard]] const std::string& Shown() const { return text->text; }

  IntVariable value{"Value", 5};
  IntVariable factor{"Multiplier", 3};
  engine::Text* text = nullptr;
};

TEST_F(IntDisplayTest, ShowsPrefixAndOffsetPlusValueTimesMultiplier) {
  IntDisplay& display = Make({});
  // 2 + 5 x 3 = 17, shown as soon as Make returns, without a Step.
  EXPECT_EQ(Shown(), "x17");
  display.ClearDisplay();  // the multiplier left out
  EXPECT_EQ(Shown(), "x7");
  // The lower limit has to drop first, or the assignment of -5 would be clamped to 0. The label
  // then shows 2 + (-5 x 3) = -13.
  value.minValue = -100;
  value.SetValue(-5);
  EXPECT_EQ(Shown(), "x-13");
  factor.SetValue(4);  // not followed: only the variable's changes refresh the label
  EXPECT_EQ(Shown(), "x-13");
  display.UpdateDisplay(12345);  // the argument is ignored
  // The refresh picks up the multiplier set earlier: 2 + (-5 x 4) = -18.
  EXPECT_EQ(Shown(), "x-18");
}

TEST_F(IntDisplayTest, MissingFields) {
  Make({.withMultiplier = false});
  EXPECT_EQ(Shown(), "x7");  // counts as 1
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  for (const Settings settings : {Settings{.withLabel = false}, Settings{.withVariable = false}}) {
    log.Clear();
    IntDisplay& display = Make(settings);
    display.UpdateDisplay(0);
    display.ClearDisplay();
    value.SetValue(6);
    EXPECT_EQ(Shown(), "");
    // Building, updating, clearing and a change of the variable together log a single error, so an
    // unwired display does not fill the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
}

TEST_F(IntDisplayTest, AnAnimatedCountRunsOnUnscaledTimeAndEndsOnTheFinalNumber) {
  value.SetValue(10);
  factor.SetValue(1);
  IntDisplay& display = Make({.animate = true, .animationSpeed = 2.0f});
  // With offset 0 and multiplier 1 the label equals the variable. ClearDisplay then shows 10
  // without counting, which gives the next count a known start.
  display.offset = 0;
  display.ClearDisplay();
  EXPECT_EQ(Shown(), "x10");
  engine::Time::SetTimeScale(0.0f);  // a stopped game still counts

  value.SetValue(20);
  std::vector<int> shown{std::stoi(Shown().substr(1))};
  // At speed 2 a count lasts 1 / 2 = 0.5 s, about 30 frames at 60 per second. The limit of 40 ends
  // the loop if the count never arrives.
  for (int frame = 0; frame < 40 && Shown() != "x20"; ++frame) {
    Step();
    shown.push_back(std::stoi(Shown().substr(1)));
  }
  EXPECT_EQ(shown.front(), 10);
  EXPECT_EQ(shown.back(), 20);
  EXPECT_NEAR(static_cast<float>(shown.size() - 1) / 60.0f, 0.5f, 0.04f);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
  int between = 0;
  for (int number : shown) between += number > 10 && number < 20;
  // At least eight frames must show a number strictly between 10 and 20, so a late jump to the end
  // would fail.
  EXPECT_GE(between, 8);

  // A change during a count starts a second count beside it; both end on the final number.
  value.SetValue(40);
  Step(10);
  value.SetValue(30);
  // One second outlasts both half-second counts, the one toward 40 and the one toward 30.
  Step(60);
  EXPECT_EQ(Shown(), "x30");
  display.ClearDisplay();
  EXPECT_EQ(Shown(), "x30");
}

TEST_F(IntDisplayTest, NumbersPastTheIntRangeStopAtItsEnds) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Both lower limits are opened fully, so that the variables' own clamp leaves the extreme inputs
  // untouched.
  value.minValue = kMin;
  factor.minValue = kMin;
  IntDisplay& display = Make({});
  // Each product leaves the int range: 1073741823 x 3 + 2 = 3221225471 is held at 2147483647, and
  // -2147483648 x -1 is just one too large.
  struct Case {
    int value, factor, offset;
    const char* shown;
  } cases[] = {
      {kMax / 2, 3, 2, "x2147483647"},
      {kMin / 2, 3, 2, "x-2147483648"},
      {kMax, 1, 2, "x2147483647"},
      {kMin, -1, 0, "x2147483647"},
  };
  for (const Case& c : cases) {
    // Multiplier and offset are set before the value because only a change of the value rewrites
    // the label.
    factor.SetValue(c.factor);
    display.offset = c.offset;
    value.SetValue(c.value);
    EXPECT_EQ(Shown(), c.shown) << c.value << " x " << c.factor;
  }
  display.offset = 2;
  value.SetValue(kMax);
  display.ClearDisplay();
  EXPECT_EQ(Shown(), "x2147483647");

  // A count toward the top of the range never leaves it, frame by frame.
  display.animate = true;
  factor.SetValue(1);
  value.SetValue(0);
  display.ClearDisplay();
  value.SetValue(kMax);
  // At speed 1 the count takes 60 frames, so 90 runs past its end. Reading with stoll lets a
  // number outside int reach the assertion, and a wrapped sum would show as negative.
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    ASSERT_EQ(Shown().rfind("x", 0), 0u);
    ASSERT_GE(std::stoll(Shown().substr(1)), 0) << frame;
  }
  EXPECT_EQ(Shown(), "x2147483647");
}

TEST_F(IntDisplayTest, ADestroyedDisplayStopsFollowing) {
  IntDisplay& display = Make({});
  engine::Destroy(&display.GetGameObject());
  Step();
  // The display must remove its listener when destroyed, or the assignment below would call into
  // an object that is gone.
  EXPECT_EQ(value.ValueChanged.Count(), 0u);
  value.SetValue(8);  // nothing left to refresh
}

}  // namespace
