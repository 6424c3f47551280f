#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/gui/gui.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Gui;
using engine::Rect;

// A small panel: a button that counts its clicks, a label in red and a field it keeps.
class Panel final : public engine::Component {
 public:
  void OnEnable() override { engine::Engine::Current().GetModule<Gui>().OnGUI.Add(this, &Panel::Draw); }
  void OnDisable() override { engine::Engine::Current().GetModule<Gui>().OnGUI.Remove(this, &Panel::Draw); }
  void Draw() {
    if (engine::GUI::Button({10, 10, 100, 20}, "Press")) ++clicks;
    engine::GUI::Label({10, 40, 100, 20}, "Warning", engine::GUIStyle{engine::Color::Red()});
    field = engine::GUI::TextField({10, 70, 50, 20}, field);
  }
  int clicks = 0;
  std::string field = "1";
};

using GuiTest = testing_support::SceneFixture;

TEST_F(GuiTest, APassAfterTheUpdatesRecordsControlsAndTakesScriptedInput) {
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  Gui& gui = Host().GetModule<Gui>();
  Step();
  ASSERT_EQ(gui.Drawn().size(), 3u);
  EXPECT_EQ(gui.Drawn()[0].kind, engine::GuiControlKind::Button);
  EXPECT_EQ(gui.Drawn()[0].rect, (Rect{10, 10, 100, 20}));
  EXPECT_EQ(gui.Find("Warning")->textColor, engine::Color::Red());

  gui.Click({50, 15});
  gui.Type({20, 80}, "abc");
  Step();
  EXPECT_EQ(panel->clicks, 1);
  EXPECT_EQ(panel->field, "abc");
  EXPECT_EQ(gui.Find("abc")->kind, engine::GuiControlKind::TextField);
  Step();  // input lasts one pass
  EXPECT_EQ(panel->clicks, 1);
  gui.Click({500, 500});  // on nothing
  Step();
  EXPECT_EQ(panel->clicks, 1);
  // Pressed by label: the middle of the button the last pass drew.
  EXPECT_FALSE(gui.Press("Warning"));  // a label, not a button
  EXPECT_FALSE(gui.Press("Nothing"));
  EXPECT_TRUE(gui.Press("Press"));
  Step();
  EXPECT_EQ(panel->clicks, 2);

  panel->SetEnabled(false);
  Step();
  EXPECT_TRUE(gui.Drawn().empty());
}

}  // namespace
