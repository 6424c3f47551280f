/*
 * Feeds argument lists straight to the parser and checks the options or the error text that come
 * back; nothing is played here. The parser reports failure through an error string that stays
 * empty on success, so the good cases look at it before the values and the bad ones search it for
 * a fragment. The defaults, the lane world's options and the help text have cases of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace {

using app::ParseCommandLine;

TEST(CommandLine, ReadsEveryPlayOption) {
  const app::CommandLine command = ParseCommandLine({"play", "--level", "5", "--vehicle", "3", "--input", "hold",
                                                     "--seed", "42", "--data", "/tmp/x", "--seconds", "12.5",
                                                     "--json", "--runs", "3", "--game-over", "restart", "--video",
                                                     "close", "--remote", "CONTINUE_DURATION=0", "--remote",
                                                     "EMPTY=", "--camera", "fixed", "--hud", "2.5", "--consent", "deny",
                                                     "--ads", "fail", "--remote-config", "/tmp/remote.json", "--phone-maker"});
  // Stops the case at a refused option, since the values below would say little after an error,
  // and prints the message to show which one it was.
  ASSERT_TRUE(command.error.empty()) << command.error;
  EXPECT_EQ(command.play.camera, app::CameraMode::Fixed);
  EXPECT_EQ(command.play.level, 5);
  EXPECT_EQ(command.play.vehicle, 3);
  EXPECT_EQ(command.play.input, app::InputMode::Hold);
  EXPECT_EQ(command.play.randomSeed, 42u);
  EXPECT_EQ(command.play.dataFolder, "/tmp/x");
  EXPECT_FLOAT_EQ(command.play.seconds, 12.5f);
  EXPECT_FLOAT_EQ(command.play.hudSeconds, 2.5f);
  EXPECT_TRUE(command.play.json);
  EXPECT_EQ(command.play.runs, 3);
  EXPECT_EQ(command.play.gameOver, app::GameOverPolicy::Restart);
  EXPECT_EQ(command.play.video, app::VideoPolicy::Close);
  using Remote = std::vector<std::pair<std::string, std::string>>;
  // Repeated --remote options add up in the order given. The text is split at the equals sign and
  // the value may be empty, so EMPTY= becomes the key EMPTY with an empty string; a missing key or
  // a missing sign is refused, as the bad cases show.
  EXPECT_EQ(command.play.remote, (Remote{{"CONTINUE_DURATION", "0"}, {"EMPTY", ""}}));
  EXPECT_EQ(command.play.consent, app::ConsentPolicy::Deny);
  EXPECT_EQ(command.play.ads, app::AdsPolicy::Fail);
  EXPECT_EQ(command.play.remoteConfigFile, "/tmp/remote.json");
  EXPECT_TRUE(command.play.phoneMaker);
}

TEST(CommandLine, DefaultsToTheAutomaticDriverOnTheSavedLevel) {
  const app::CommandLine command = ParseCommandLine({"play"});
  ASSERT_TRUE(command.error.empty());
  EXPECT_EQ(command.play.input, app::InputMode::Auto);
  EXPECT_EQ(command.play.camera, app::CameraMode::Follow);
  // Level and vehicle are optional values that stay unset without their option, so the play can
  // tell "not given" from a number and fall back to what the data folder has saved.
  EXPECT_FALSE(command.play.level.has_value());
  EXPECT_FALSE(command.play.vehicle.has_value());
  EXPECT_EQ(command.play.runs, 1);
  EXPECT_EQ(command.play.gameOver, app::GameOverPolicy::Wait);
  EXPECT_EQ(command.play.video, app::VideoPolicy::None);
  EXPECT_EQ(command.play.consent, app::ConsentPolicy::Grant);
  EXPECT_EQ(command.play.ads, app::AdsPolicy::Fill);
  EXPECT_FALSE(command.play.phoneMaker);
}

TEST(CommandLine, BadArgumentsGiveAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The rows probe the edges of what is accepted: 2x shows that letters after a number are not
  // ignored, and 10 is the first bike number past the range of 0 to 9. The last two rows put the
  // forbidden option once after --world and once before it, so the lane world's check may not
  // depend on the order of the options.
  const Case cases[] = {
      {{}, "missing command"},
      {{"drive"}, "unknown command \"drive\""},
      {{"play", "--level"}, "option --level needs a value"},
      {{"play", "--level", "0"}, "--level needs a whole number of at least 1"},
      {{"play", "--level", "2x"}, "--level needs a whole number"},
      {{"play", "--vehicle", "10"}, "--vehicle needs a bike number from 0 to 9"},
      {{"play", "--input", "tap"}, "--input needs hold, release or auto"},
      {{"play", "--seconds", "-1"}, "--seconds needs a positive number"},
      {{"play", "--hud", "0"}, "--hud needs a positive number"},
      {{"play", "--camera", "side"}, "--camera needs follow or fixed"},
      {{"play", "--seed", "-3"}, "--seed needs a whole number"},
      {{"play", "--fast"}, "unknown option \"--fast\""},
      {{"play", "--runs", "0"}, "--runs needs a whole number of at least 1"},
      {{"play", "--game-over", "quit"}, "--game-over needs wait, menu, restart or continue"},
      {{"play", "--video", "skip"}, "--video needs watch, close or none"},
      {{"play", "--remote", "=5"}, "--remote needs KEY=VALUE"},
      {{"play", "--remote", "KEY"}, "--remote needs KEY=VALUE"},
      {{"play", "--consent", "maybe"}, "--consent needs grant, deny or wait"},
      {{"play", "--ads", "some"}, "--ads needs fill, nofill or fail"},
      {{"play", "--remote-config"}, "option --remote-config needs a value"},
      {{"play", "--locale", "german"}, "--locale needs a language and a country"},
      {{"play", "--locale", "de-DEU"}, "--locale needs a language and a country"},
      {{"play", "--world", "moon"}, "--world needs track or lanes"},
      {{"play", "--world", "lanes", "--steer", "wheel"}, "--steer needs buttons or tilt"},
      {{"play", "--world", "lanes", "--level", "2"}, "the lane world has neither"},
      {{"play", "--vehicle", "1", "--world", "lanes"}, "the lane world has neither"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.message);
    const app::CommandLine command = ParseCommandLine(row.args);
    // The fragment is searched for, not compared, so the parser may print more around it. A row
    // that parses without error fails too, because a fragment is never found in an empty string.
    EXPECT_NE(command.error.find(row.message), std::string::npos) << command.error;
  }
}

TEST(CommandLine, ReadsTheLaneWorldOptions) {
  const app::CommandLine command = ParseCommandLine({"play", "--world", "lanes", "--steer", "tilt", "--seconds", "5"});
  ASSERT_TRUE(command.error.empty()) << command.error;
  EXPECT_EQ(command.play.world, app::World::Lanes);
  EXPECT_EQ(command.play.steer, app::SteerMode::Tilt);
  // Without --world the track is played, so the lane world has to be asked for.
  EXPECT_EQ(ParseCommandLine({"play"}).play.world, app::World::Track);
}

TEST(CommandLine, HelpListsTheOptions) {
  // Help is taken both in place of a command and after one; the first form must not end as an
  // unknown command.
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"play", "--help"}).help);
  for (const char* option : {"--level", "--vehicle", "--input", "--seed", "--data", "--seconds", "--locale", "--quiet",
                             "--json", "--runs", "--game-over", "--video", "--remote", "--world", "--steer",
                             "--camera", "--hud", "--remote-config", "--consent", "--ads"})
    EXPECT_NE(app::UsageText().find(option), std::string::npos) << option;
}

}  // namespace
