/*
 * Checks the lookup of layer numbers by name, the building of layer masks and the joining of log
 * arguments into one line. The layer and logger tests read the fixture's captured log to see what
 * was reported and at which level. Layer numbers are kept after the first lookup, so a test that
 * changes the name table has to reset them first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/foundation_fixture.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/util/logger.hpp"

namespace {

using game::Layers;
using game::LayerUtils;
using game::Logger;

class LayersTest : public foundation_testing::FoundationFixture {};

TEST_F(LayersTest, EveryNamedLayerIsFoundInTheProjectTable) {
  // The order must match kProjectLayers, since the loop below pairs both lists by index.
  const int numbers[] = {
      Layers::RoadLayer(),        Layers::ExitTriggerLayer(),  Layers::EnterTriggerLayer(),
      Layers::ObstacleLayer(),    Layers::EnemyCarLayer(),     Layers::BarrierLayer(),
      Layers::BulletLayer(),      Layers::CarLayer(),          Layers::CarTriggerLayer(),
      Layers::CloseOvertakeLayer(), Layers::BarrierCrashLayer(), Layers::CoinLayer(),
      Layers::PowerUpLayer(),     Layers::EnemyDriveControlLayer(), Layers::UnreflectiveLayer(),
      Layers::GUILayer(),         Layers::GUIInvisibleLayer(),
  };
  for (std::size_t i = 0; i < Layers::kProjectLayers.size(); ++i) {
    SCOPED_TRACE(std::string(Layers::kProjectLayers[i].name));
    EXPECT_EQ(numbers[i], engine::LayerMask::NameToLayer(Layers::kProjectLayers[i].name));
    // Above 0 rules out the -1 of a missing name, and below 31 keeps clear of bit 31, which that
    // -1 turns into in a mask.
    EXPECT_GT(numbers[i], 0);
    EXPECT_LT(numbers[i], 31);
  }
  EXPECT_EQ(Layers::CarLayer(), engine::LayerMask::NameToLayer("Car"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LayersTest, AMissingNameIsMinusOneReportedOnceAndLookedUpOnce) {
  Layers::ResetForTests();
  Host().GetLayers().SetName(Layers::kProjectLayers[0].layer, "");  // no "Road"
  EXPECT_EQ(Layers::RoadLayer(), -1);
  EXPECT_EQ(Layers::RoadLayer(), -1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  Host().GetLayers().SetName(25, "Road");
  EXPECT_EQ(Layers::RoadLayer(), -1);  // the table is read once
  EXPECT_FALSE(LayerUtils::ContainsLayer(LayerUtils::MakeMask({Layers::CarLayer()}), Layers::RoadLayer()));
}

TEST(LayerUtils, Masks) {
  // Bits 8 and 10 are 0x100 + 0x400 = 0x500.
  EXPECT_EQ(LayerUtils::MakeMask({8, 10}), 0x500);
  EXPECT_EQ(LayerUtils::OnlyIncluding({8, 10}), 0x500);
  EXPECT_EQ(LayerUtils::EverythingBut({8, 10}), ~0x500);
  EXPECT_EQ(LayerUtils::MakeMask({}), 0);
  EXPECT_TRUE(LayerUtils::ContainsLayer(0x500, 10));
  EXPECT_FALSE(LayerUtils::ContainsLayer(0x500, 9));
  EXPECT_EQ(LayerUtils::MakeMask({-1}), static_cast<int>(0x80000000u));  // a missing layer is bit 31
  EXPECT_EQ(LayerUtils::MakeMask({40}), 0x100);                          // taken modulo 32
}

class LoggerTest : public foundation_testing::FoundationFixture {};

TEST_F(LoggerTest, JoinsArgumentsAndWritesAtTheChosenLevel) {
  const char* none = nullptr;
  // Without a type the line is an error, and a null C string joins as empty text while keeping its
  // separator.
  Logger::Write("a", none, 3);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, "a, , 3");

  Logger::Write(Logger::Type::Warning, std::string("placement"), 2.5f, true, std::optional<int>{});
  Logger::Write(Logger::Type::Log, "rewarded", engine::GameObject::Create("Shop"));
  // 7 matches no type and writes nothing, so the count below stays at three.
  Logger::Write(static_cast<Logger::Type>(7), "nothing");
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[1].text, "placement, 2.5, True, ");
  EXPECT_EQ(log.Lines()[2].level, engine::LogLevel::Info);
  EXPECT_EQ(log.Lines()[2].text, "rewarded, Shop");
}

}  // namespace
