/*
 * Drives the board router inside a running game and checks that a report attached to the scene
 * turns each switch into one text line, which Poll hands out once and in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/board_report.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/screens/gui_controller.hpp"

namespace {

class BoardReportTest : public run_testing::RunFixture {};

// Every switch of the router is a line, also two within one frame.
TEST_F(BoardReportTest, EachSwitchOfTheRouterIsALine) {
  StartRun();
  Step();
  app::BoardReport report(0.0f);
  report.AttachToScene();
  // Nothing may be pending before the first switch, or the exact comparison below would fail.
  EXPECT_TRUE(report.Poll().empty());
  game::GuiController& router = *game::GuiController::Instance();
  router.SwitchBoard(game::GameBoardType::VideoAds);
  router.SwitchBoard(game::GameBoardType::GameOver);
  Step();
  EXPECT_EQ(report.Poll(), (std::vector<std::string>{"board VideoAds", "board GameOver"}));
  EXPECT_TRUE(report.Poll().empty());
}

}  // namespace
