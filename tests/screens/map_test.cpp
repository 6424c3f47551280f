#include <gtest/gtest.h>

#include "flow_fixture.hpp"
#include "src/screens/map/level_display.hpp"
#include "src/screens/map/map_element.hpp"

namespace {

using game::MapElement;

class LevelMap : public screens_testing::FlowFixture {
 protected:
  MapElement::State StateOf(int level) { return Map().ElementOf(level)->CurrentState(); }
  std::string CardName() { return Map().levelDisplay->levelName->text; }
};

TEST_F(LevelMap, TheMapLaysOutFiftyLevelsAroundTheCurrentOne) {
  Begin(40);
  Map().Show(nullptr);
  Step(2);
  EXPECT_EQ(Map().FirstLevel(), 15);
  EXPECT_EQ(Map().LastLevel(), 64);
  EXPECT_NE(dynamic_cast<game::MapPoint*>(Map().ElementOf(36)), nullptr);  // a stage's first level
  EXPECT_EQ(dynamic_cast<game::MapPoint*>(Map().ElementOf(37)), nullptr);
  EXPECT_EQ(StateOf(39), MapElement::State::passed);
  EXPECT_EQ(StateOf(40), MapElement::State::current);
  EXPECT_EQ(StateOf(41), MapElement::State::future);
  const MapElement& current = *Map().ElementOf(40);
  EXPECT_EQ(Map().playerPin->AnchoredPosition(), current.Rect()->AnchoredPosition() + current.Offset());
  // The pools grew from their one authored element each: 40 segments and 10 stage points.
  EXPECT_EQ(Map().linesParent->Children().size(), 40u);
  EXPECT_EQ(Map().pointsParent->Children().size(), 10u);
  // Level 40 is the eighth stage; with three themes the card shows the second one's chase picture.
  EXPECT_EQ(CardName(), "DESERT");
  EXPECT_EQ(Map().levelDisplay->screen->sprite, "DESERT_CHASE");
}

TEST_F(LevelMap, AfterARunThatOpensAStageThePinRidesOnAndTheCardChanges) {
  Begin(5);
  Map().Show(nullptr);
  Step(2);
  Map().SetActive(false, true);
  EXPECT_EQ(CardName(), "CITY");
  game::Values::level.SetValue(6);
  Map().ShowAniamted();
  EXPECT_FALSE(Map().closeButton->ActiveSelf());
  EXPECT_FALSE(Map().loading->ActiveSelf());
  EXPECT_EQ(Map().LastLevel(), 51);  // levels 1 to 50 were laid out, one more comes
  // The card and the connector shrink (0.5 s each), then the pin rides for 0.5 s.
  StepSeconds(0.5f + 1.0f + 0.1f);
  EXPECT_EQ(StateOf(5), MapElement::State::current);
  EXPECT_LT(Map().levelDisplay->GetTransform().LocalScale().x, 0.01f);
  StepSeconds(0.3f);
  EXPECT_EQ(StateOf(5), MapElement::State::passed);
  EXPECT_EQ(StateOf(6), MapElement::State::current);
  ASSERT_TRUE(StepUntil([&] { return Map().closeButton->ActiveSelf(); }, 3.0f));
  EXPECT_EQ(CardName(), "DESERT");
  EXPECT_EQ(Map().levelDisplay->GetTransform().LocalScale().x, 1.0f);
  const MapElement& target = *Map().ElementOf(6);
  EXPECT_EQ(Map().playerPin->AnchoredPosition(), target.Rect()->AnchoredPosition() + target.Offset());
  TapAt("MapClose");
  EXPECT_TRUE(StepUntil([&] { return !Map().Active() && !Map().GetGameObject().ActiveSelf(); }, 1.0f));
}

TEST_F(LevelMap, MissingElementsOrBadSettingsAreReportedAndTheCloseButtonStillShows) {
  const struct {
    const char* name;
    void (*spoil)(game::Map&);
  } cases[] = {
      {"one element", [](game::Map& map) { map.elements = 1; }},
      {"frequency 0", [](game::Map& map) { map.frequency = 0; }},
      {"flat curve", [](game::Map& map) { map.curve = engine::AnimationCurve(); }},
      {"no stage themes", [](game::Map& map) { map.levelDisplay->datas.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    Begin(3);
    c.spoil(Map());
    Map().ShowAniamted();
    EXPECT_TRUE(StepUntil([&] { return Map().closeButton->ActiveSelf(); }, 3.0f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Map: ") || log.Contains(engine::LogLevel::Warning, "LevelDisplay: "));
    log.Clear();
  }
}

TEST_F(LevelMap, HideWithoutAScreenControllerJustFadesOut) {
  Begin(3);
  Map().Show(nullptr);
  Step(20);
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  Map().GetTransform().SetParent(&holder->GetTransform());
  game::Map* map = &Map();
  engine::Destroy(&Screens().GetGameObject());
  Step();
  map->Hide();
  Step(20);
  EXPECT_FALSE(map->Active());
  EXPECT_FALSE(map->GetGameObject().ActiveSelf());
}

}  // namespace
