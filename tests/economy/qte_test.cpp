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
    for (float ratio : {1.0f, 0.75f, 0.5f, 0.25f}) {
      auto output = std::make_unique<Output>("Out" + std::to_string(static_cast<int>(ratio * 100)));
      output->Reached.Add([this, name = output->Name()] { reached.push_back(name); });
      settings.sections.push_back({output->Name(), ratio, 1.0f, output.get(), engine::Color::White()});
      outputs.push_back(std::move(output));
    }
  }

  template <typename Counter>
  Counter& StartCounter() {
    auto& counter = Make<Counter>("Counter");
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
  for (const Case& c : {Case{0.3f, "Out50"}, Case{0.0f, "Out25"}, Case{0.75f, "Out75"}, Case{1.5f, "Out100"}}) {
    SCOPED_TRACE(c.time);
    reached.clear();
    settings.SetOutput(c.time);
    EXPECT_EQ(reached, std::vector<std::string>{c.output});
  }
  EXPECT_TRUE(log.Contains("Reached output Out25"));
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
    finished = 0;
    engine::Time::SetTimeScale(scale);
    auto& up = StartCounter<CountUp>();
    Step(59);
    EXPECT_NEAR(time.Value(), 59.0f / 60.0f, 1e-4f);
    Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(up.IsCounting());
  }
}

TEST_F(QteTest, BackAndForthTurnsAtBothEndsAndTheSineReturns) {
  auto& bounce = StartCounter<CountUpAndDown>();
  float highest = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    highest = std::max(highest, time.Value());
  }
  EXPECT_LE(highest, 1.0f + 1.0f / 60.0f + 1e-5f);  // overshoots by at most one step
  EXPECT_NEAR(time.Value(), 0.5f, 0.1f);  // on its second way up, a step lost at each turn
  bounce.StopCounting();
  EXPECT_FALSE(bounce.IsCounting());
  EXPECT_EQ(finished, 0);

  Restart();
  StartCounter<CountSin>();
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
  EXPECT_FALSE(event.TryStartCounting());
  EXPECT_TRUE(display.GetGameObject().ActiveSelf());
  EXPECT_NE(event.GetGameObject().GetComponent<CountUpAndDown>(), nullptr);  // added when missing
  Step(18);  // 0.3 s
  display.OnPointerDown();
  EXPECT_EQ(reached, std::vector<std::string>{"Out50"});
  EXPECT_FALSE(display.GetGameObject().ActiveSelf());
  display.OnPointerDown();  // no longer listening
  EXPECT_EQ(reached.size(), 1u);
}

TEST_F(QteTest, SlowMotionRestoresNormalTimeAtItsEnd) {
  auto& event = Make<SlowMotionQTE>("Event");
  event.settings = &settings;
  event.time = &time;
  event.StartCounting();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.002f);
  Step(18);  // 0.3 real seconds, although game time crawls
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
    Restart();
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
