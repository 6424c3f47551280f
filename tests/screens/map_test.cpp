#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.hpp"
#include "engine/ui/screen_rect.hpp"
#include "flow_fixture.hpp"
#include "src/touchui/scroll_rect_snapping.hpp"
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

engine::ScreenRect RectOf(const engine::RectTransform& rect) { return engine::ScreenRectOf(rect); }
engine::ScreenRect Around(engine::Vector2 centre, engine::Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
  return outer.Contains(inner.min) && outer.Contains(inner.max);
}
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// After the map's pin animation (at level 1 there is none) the scroll view shows the pin on its
// level, clear of the stage card; levels 25 and 50 lie far to the right of the path's start.
TEST_F(LevelMap, AfterShowingThePinAndItsLevelLieInsideTheScrollView) {
  for (int level : {1, 25, 50}) {
    SCOPED_TRACE(level);
    NewEngine();
    if (level == 1) {
      Begin(1);  // the map is the first run's loading screen
      Step(2);
    } else {
      Begin(level - 1);
      Map().Show(nullptr);
      Step(2);
      Map().SetActive(false, true);
      game::Values::level.SetValue(level);
      Map().ShowAniamted();
      ASSERT_TRUE(StepUntil([&] { return Map().closeButton->ActiveSelf(); }, 5.0f));
    }
    ASSERT_NE(Map().scrollRectSnapping.Get(), nullptr);
    const engine::ScreenRect view = RectOf(*Map().scrollRectSnapping->scrollRect->GetGameObject().GetComponent<engine::RectTransform>());
    const engine::ScreenRect pin = RectOf(*Map().playerPin);
    EXPECT_TRUE(Inside(pin, view));
    EXPECT_TRUE(Inside(RectOf(*Map().ElementOf(level)->Rect()), view));
    EXPECT_FALSE(Overlap(pin, RectOf(*Map().levelDisplay->Rect())));
  }
}

// The authored path by the map's layout: a level's element starts where the one before ends and
// reaches its length along (x step, change of the curve's value), x step = curve time /
// frequency and value = curve((level + 1) mod frequency steps); the first laid-out level starts
// at the content's origin. Checked against the real layout at level 40, then for every current
// level of the first two periods: no two markers but neighbours closer than their lengths, and
// once the view has snapped to the pin, the pin and its level's marker inside the view and clear
// of the card.
TEST_F(LevelMap, TheAuthoredPathIsReadableAtEveryLevel) {
  Begin(40);
  Map().Show(nullptr);
  Step(2);
  game::Map& map = Map();
  const float lineLength = map.ElementOf(37)->length;
  const float pointLength = map.ElementOf(36)->length;
  const float lineOffset = map.ElementOf(37)->offset;
  const float pointOffset = map.ElementOf(36)->offset;
  const engine::Vector2 lineSize = map.ElementOf(37)->Rect()->SizeDelta();
  const engine::Vector2 pointSize = map.ElementOf(36)->Rect()->SizeDelta();
  const engine::Vector2 pinSize = map.playerPin->SizeDelta();
  const engine::ScreenRect view = RectOf(*map.scrollRectSnapping->scrollRect->GetGameObject().GetComponent<engine::RectTransform>());
  const engine::ScreenRect card = RectOf(*map.levelDisplay->Rect());
  const float step = map.curve.LastKeyTime() / static_cast<float>(map.frequency);
  struct Placed {
    engine::Vector2 centre;
    float degrees = 0.0f;
    bool point = false;
  };
  const auto layOut = [&](int first) {
    std::vector<Placed> path;
    engine::Vector2 end;
    float lastValue = 0.0f;
    for (int level = first; level < first + map.elements; ++level) {
      const float y = map.curve.Evaluate(step * static_cast<float>((level + 1) % map.frequency));
      const engine::Vector2 direction{step, y - lastValue};
      lastValue = y;
      const bool point = (level - 1) % 5 == 0;
      const engine::Vector2 unit = direction.Normalized();
      const engine::Vector2 centre = end + unit * (point ? pointLength : lineLength);
      end = centre + unit * (point ? pointLength : lineLength);
      path.push_back({centre, engine::Mathf::Atan(direction.y / direction.x) * engine::Mathf::Rad2Deg, point});
    }
    return path;
  };
  const std::vector<Placed> at40 = layOut(15);
  for (int level : {15, 36, 40, 64})
    EXPECT_NEAR((map.ElementOf(level)->Rect()->AnchoredPosition() - at40[static_cast<std::size_t>(level - 15)].centre).Magnitude(), 0.0f, 0.01f) << level;
  for (int current = 1; current <= 2 * map.frequency; ++current) {
    SCOPED_TRACE(current);
    const int first = std::max(current - map.elements / 2, 1);
    const std::vector<Placed> path = layOut(first);
    const auto length = [&](const Placed& each) { return each.point ? pointLength : lineLength; };
    // Neighbours meet end to end; any two others keep at least their lengths apart.
    for (std::size_t i = 0; i < path.size(); ++i)
      for (std::size_t j = i + 2; j < path.size(); ++j)
        ASSERT_GE((path[j].centre - path[i].centre).Magnitude(), length(path[i]) + length(path[j]) - 0.01f) << i << " " << j;
    const Placed& here = path[static_cast<std::size_t>(current - first)];
    const float radians = here.degrees * engine::Mathf::Deg2Rad;
    const engine::Vector2 up{-std::sin(radians), std::cos(radians)};
    const engine::Vector2 pinAt = here.centre + up * (here.point ? pointOffset : lineOffset);
    // The horizontal view puts the pin on its centre across and keeps the path's height.
    const engine::Vector2 shift{view.Center().x - pinAt.x, view.Center().y};
    // Pin and marker turn with the path: boxes as wide and high as their diagonals hold them.
    const auto turning = [](engine::Vector2 size) { return engine::Vector2{size.Magnitude(), size.Magnitude()}; };
    const engine::ScreenRect pin = Around(pinAt + shift, turning(pinSize));
    const engine::ScreenRect marker = Around(here.centre + shift, turning(here.point ? pointSize : lineSize));
    EXPECT_TRUE(Inside(pin, view));
    EXPECT_TRUE(Inside(marker, view));
    EXPECT_FALSE(Overlap(pin, card));
    EXPECT_FALSE(Overlap(marker, card));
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
