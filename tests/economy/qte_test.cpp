/*
 * Checks timed tap events: a counter moves a shared time variable, a display draws that time, and
 * a tap makes the event look up the matching section and raise its output. The fixture supplies
 * four sections and records the names of raised outputs, so a test can read which section was hit.
 * Frames last a sixtieth of a second, so 18 steps mean 0.3. The time variable, settings and
 * outputs belong to the fixture and survive Restart, while counters, displays and events live in
 * the engine and are replaced.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/economy_fixture.hpp"
#include "src/economy/qte/counters.hpp"
#include "src/economy/qte/output_listeners.hpp"
#include "src/economy/qte/qt_event.hpp"
#include "src/economy/qte/qte_display.hpp"
#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/socore/variables.hpp"

namespace {

using economy_testing::EconomyFixture;
using namespace game::QTE;

class QteTest : public EconomyFixture {
 protected:
  QteTest() {
    // Ratios are upper bounds in falling order. Lookup runs from the last entry, so the smallest
    // bound that still holds the time wins.
    for (float ratio : {1.0f, 0.75f, 0.5f, 0.25f}) {
      auto output = std::make_unique<Output>("Out" + std::to_string(static_cast<int>(ratio * 100)));
      output->Reached.Add([this, name = output->Name()] { reached.push_back(name); });
      // The section keeps a plain pointer; moving the owner into outputs next leaves the object
      // where it is.
      settings.sections.push_back({output->Name(), ratio, 1.0f, output.get(), engine::Color::White()});
      outputs.push_back(std::move(output));
    }
  }

  template <typename Counter>
  Counter& StartCounter() {
    auto& counter = Make<Counter>("Counter");
    // The counter writes to the fixture's time, and finished counts how often it reports its end.
    counter.StartCounting(&settings, &time, [this] { ++finished; });
    return counter;
  }

  QTESettings settings{"Settings"};
  game::SOCore::FloatVariable time{"Time"};
  std::vector<std::unique_ptr<Output>> outputs;
  std::vector<std::string> reached;
  int finished = 0;
};

TEST_F(QteTest, SectionsAreScannedFromTheLastEntry) {
  struct Case {
    float time;
    const char* output;
  };
  // 0.3 is above 0.25 and falls under 0.5; 0.75 shows a bound belongs to its own section; 1.5
  // exceeds each bound and ends on entry 0.
  for (const Case& c : {Case{0.3f, "Out50"}, Case{0.0f, "Out25"}, Case{0.75f, "Out75"}, Case{1.5f, "Out100"}}) {
    SCOPED_TRACE(c.time);
    reached.clear();
    settings.SetOutput(c.time);
    EXPECT_EQ(reached, std::vector<std::string>{c.output});
  }
  EXPECT_TRUE(log.Contains("Reached output Out25"));
  // Section 1 covers times above 0.5 up to 0.75, so 0.6 takes its multiplier.
  settings.sections[1].timeMultiplier = 3.0f;
  EXPECT_FLOAT_EQ(settings.GetMultiplier(0.6f), 3.0f);
  EXPECT_FLOAT_EQ(settings.GetMultiplier(2.0f), 1.0f);  // none matches
  QTESettings empty("Empty");
  empty.SetOutput(0.5f);
  empty.SetOutput(0.5f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);  // no sections: nothing reached, logged once
}

// The counters step by unscaled frame time, so a paused or slowed game changes nothing.
TEST_F(QteTest, CountersRunInRealTimeAtEveryTimeScale) {
  for (float scale : {1.0f, 0.1f, 0.0f}) {
    SCOPED_TRACE(scale);
    Restart();
    // Restart leaves fixture fields alone, so the tally is cleared here.
    finished = 0;
    engine::Time::SetTimeScale(scale);
    auto& up = StartCounter<CountUp>();
    Step(59);
    EXPECT_NEAR(time.Value(), 59.0f / 60.0f, 1e-4f);
    // 59 frames fall just short of 1; three more cross it, and the end is reported once.
    Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(up.IsCounting());
  }
}

TEST_F(QteTest, BackAndForthTurnsAtBothEndsAndTheSineReturns) {
  auto& bounce = StartCounter<CountUpAndDown>();
  float highest = 0.0f;
  // 150 frames are 2.5 seconds: up, down, and half of the next rise.
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    highest = std::max(highest, time.Value());
  }
  EXPECT_LE(highest, 1.0f + 1.0f / 60.0f + 1e-5f);  // overshoots by at most one step
  EXPECT_NEAR(time.Value(), 0.5f, 0.1f);  // on its second way up, a step lost at each turn
  bounce.StopCounting();
  EXPECT_FALSE(bounce.IsCounting());
  // Stopping by hand does not count as finishing.
  EXPECT_EQ(finished, 0);

  Restart();
  StartCounter<CountSin>();
  // The curve peaks after about one second and is back at 0 a second later.
  Step(61);
  EXPECT_NEAR(time.Value(), 1.0f, 1e-3f);
  Step(60);
  EXPECT_NEAR(time.Value(), 0.0f, 1e-3f);
}

TEST_F(QteTest, AnEventReachesTheTappedSectionOnce) {
  auto& display = Make<QTEDisplayCircles>("Display");
  display.time = &time;
  auto& event = Make<QTEvent>("Event");
  event.settings = &settings;
  event.time = &time;
  event.display = &display;
  ASSERT_TRUE(event.TryStartCounting());
  // Refused while a count is running.
  EXPECT_FALSE(event.TryStartCounting());
  EXPECT_TRUE(display.GetGameObject().ActiveSelf());
  EXPECT_NE(event.GetGameObject().GetComponent<CountUpAndDown>(), nullptr);  // added when missing
  Step(18);  // 0.3 s
  // The tap ends the round: it reports the section for 0.3, hides the display and stops listening.
  display.OnPointerDown();
  EXPECT_EQ(reached, std::vector<std::string>{"Out50"});
  EXPECT_FALSE(display.GetGameObject().ActiveSelf());
  display.OnPointerDown();  // no longer listening
  EXPECT_EQ(reached.size(), 1u);
}

engine::Transform* Part(const char* name) { return &engine::GameObject::Create(name)->GetTransform(); }

// The nested bars stretch to their band edges and their labels undo the stretch, except at an edge
// of 0; the indicator's pivot follows the time and its colour the band.
TEST_F(QteTest, TheBoxDisplayNestsItsBarsAndSlidesItsIndicator) {
  settings.passMaxRatio = 0.8f;
  settings.perfectMaxRatio = 0.5f;
  settings.perfectMinRatio = 0.25f;
  settings.passMinRatio = 0.0f;
  settings.perfectColor = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
  settings.failColor = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
  auto& display = Make<QTEDisplayBoxes>("Boxes");
  display.time = &time;
  engine::GameObject* needle = engine::GameObject::Create("Needle");
  needle->AddComponent<engine::RectTransform>();
  display.timeIndicator = needle->AddComponent<engine::Image>();
  engine::Transform* bars[] = {Part("FailMax"), Part("PassMax"), Part("Perfect"), Part("PassMin"), Part("FailMin")};
  // One fewer than the bars, as the outermost has no label; bar i pairs with label i - 1.
  engine::Transform* labels[] = {Part("PassMaxLabel"), Part("PerfectLabel"), Part("PassMinLabel"), Part("FailMinLabel")};
  display.failMaxCircle = bars[0];
  display.passedMaxCircle = bars[1];
  display.perfectCircle = bars[2];
  display.passedMinCircle = bars[3];
  display.failMinCircle = bars[4];
  display.passMaxLabel = labels[0];
  display.perfectLabel = labels[1];
  display.passMinLabel = labels[2];
  display.failMinLabel = labels[3];
  time.SetValue(0.4f);
  display.Show(&settings);
  const float widths[] = {1.0f, 0.8f, 0.5f, 0.25f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(bars[i]->LocalScale(), (engine::Vector3{widths[i], 1.0f, 1.0f})) << bars[i]->GetGameObject().Name();
    if (i == 0) continue;
    const engine::Vector3 label = labels[i - 1]->LocalScale();
    const float undo = widths[i] == 0.0f ? 1.0f : 1.0f / widths[i];  // an edge at 0 keeps its label
    EXPECT_FLOAT_EQ(label.x, undo) << labels[i - 1]->GetGameObject().Name();
    EXPECT_TRUE(std::isfinite(label.x));
  }
  auto* rect = needle->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->Pivot(), (engine::Vector2{0.4f, 0.5f}));
  EXPECT_EQ(display.timeIndicator->color, settings.perfectColor);
  // Setting the variable redraws at once, without a frame; 0.9 lies above passMaxRatio, hence the
  // fail colour.
  time.SetValue(0.9f);
  EXPECT_EQ(rect->Pivot(), (engine::Vector2{0.9f, 0.5f}));
  EXPECT_EQ(display.timeIndicator->color, settings.failColor);
}

// Both needles turn from their start to their end by the time ratio and, when asked, take the
// colour of the section the time lies in.
TEST_F(QteTest, RotatingDisplaysTurnTheirNeedleByTheTimeRatio) {
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  settings.sections[2].color = red;  // ratio 0.5: times above 0.25 up to 0.5
  engine::Transform* needle = Part("Needle");
  auto& quaternion = Make<RotatingQTEDisplay>("Rotating");
  quaternion.rotator = needle;
  quaternion.startRotation = engine::Quaternion::Euler(0.0f, 0.0f, 0.0f);
  quaternion.endRotation = engine::Quaternion::Euler(0.0f, 0.0f, 90.0f);
  quaternion.changeColors = true;
  quaternion.timeIndicator = &Make<engine::Image>("Indicator");
  quaternion.time = &time;
  time.SetValue(0.5f);
  quaternion.Show(&settings);
  EXPECT_NEAR(needle->EulerAngles().z, 45.0f, 1e-3f);
  EXPECT_EQ(quaternion.timeIndicator->color, red);
  // Both displays share the needle and the time, so the first must stop reacting before the second
  // is measured.
  quaternion.Hide();

  auto& euler = Make<EulerRotatingQTEDisplay>("Euler");
  euler.rotator = needle;
  euler.startAngle = {0.0f, 0.0f, 0.0f};
  // Angles are interpolated as numbers: 0.75 × 300 = 225. A shortest-path turn would go 60 degrees
  // backwards and end at 315.
  euler.endAngle = {0.0f, 0.0f, 300.0f};  // more than half a turn
  euler.time = &time;
  time.SetValue(0.75f);
  euler.Show(&settings);
  EXPECT_NEAR(needle->EulerAngles().z, 225.0f, 1e-3f);
  time.SetValue(-1.0f);  // below zero: the start
  EXPECT_NEAR(needle->EulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(QteTest, SlowMotionRestoresNormalTimeAtItsEnd) {
  auto& event = Make<SlowMotionQTE>("Event");
  event.settings = &settings;
  event.time = &time;
  event.StartCounting();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
  // The physics step shrinks with the scale, 0.02 × 0.1.
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.002f);
  Step(18);  // 0.3 real seconds, although game time crawls
  // Raised directly, as no display is wired; the event listens to this shared static.
  BaseQTEDisplay::OnClicked.Raise();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(reached, std::vector<std::string>{"Out50"});
}

TEST_F(QteTest, TheGoldMultiplierFollowsOutputsUnlessNoAds) {
  game::SOCore::IntVariable multiplier("Multiplier", 1);
  game::SOCore::BoolVariable noAds("NoAds", false);
  struct Case {
    bool noAdsAtStart;
    int expected;
  };
  for (const Case& c : {Case{false, 4}, Case{true, 5}}) {
    SCOPED_TRACE(c.noAdsAtStart);
    // Drops the previous row's setter, which would otherwise keep answering the outputs that
    // survive.
    Restart();
    // Must be set before the setter wakes: with it on, the multiplier is 5 and Out50 does not
    // lower it to 4.
    noAds.SetValue(c.noAdsAtStart);
    multiplier.SetValue(1);
    {
      engine::Engine::Construction construction(Host());  // wired before it wakes
      auto& setter = Make<GoldMultiplierSetter>("Setter");
      setter.goldMultiplier = &multiplier;
      setter.noAds = &noAds;
      setter.x2 = outputs[0].get();
      setter.x4 = outputs[2].get();
    }
    settings.SetOutput(0.4f);  // Out50 = x4
    EXPECT_EQ(multiplier.Value(), c.expected);
  }
}

}  // namespace
