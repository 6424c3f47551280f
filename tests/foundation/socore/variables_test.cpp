#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/socore/variables.hpp"

namespace {

using engine::LogLevel;
using game::SOCore::BoolVariable;
using game::SOCore::FloatVariable;
using game::SOCore::IntVariable;

class BaseVariableTest : public foundation_testing::FoundationFixture {
 protected:
  // Registers the asset with the engine, which enables (and so loads) it.
  template <typename T>
  T& Register(std::shared_ptr<T> asset) {
    T& held = *asset;
    Host().GetResources().RegisterAsset("Variables/" + held.Name(), std::move(asset));
    return held;
  }
  std::shared_ptr<IntVariable> SavedInt(const std::string& name, const std::string& key) {
    auto variable = std::make_shared<IntVariable>(name);
    variable->saveable = true;
    variable->saveKey = key;
    return variable;
  }
};

TEST_F(BaseVariableTest, AnAssignmentSetsRaisesClampsAndThenSaves) {
  IntVariable& reward = Register(SavedInt("Reward", "reward"));
  struct Seen {
    int raised;
    bool storedYet;
  };
  std::vector<Seen> seen;
  reward.ValueChanged.Add([&](int value) { seen.push_back({value, engine::Settings::HasKey("reward")}); });

  reward.SetValue(-5);  // below minValue 0: the clamp assigns again from inside the first
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].raised, -5);
  EXPECT_FALSE(seen[0].storedYet);  // raised before the save
  EXPECT_EQ(seen[1].raised, 0);
  EXPECT_EQ(engine::Settings::GetInt("reward", 99), 0);
  EXPECT_EQ(reward.Value(), 0);

  seen.clear();
  reward.SetValue(3);
  reward.SetValue(3);  // no equality test: raised and saved again
  reward.Increment();
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(static_cast<int>(reward), 4);
  EXPECT_EQ(engine::Settings::GetInt("reward"), 4);
}

TEST_F(BaseVariableTest, EnablingLoadsTheStoredEntryWithoutRaising) {
  struct Row {
    const char* name;
    std::optional<std::string> storedText;  // a text entry under the key
    std::optional<int> storedInt;
    bool boolBase;
    bool expectedBool;
    bool parseError;
  };
  const Row rows[] = {
      {"trimmed, any case", std::string(" tRUe\t"), std::nullopt, false, true, false},
      {"false word", std::string("FALSE"), std::nullopt, true, false, false},
      {"no entry: base value", std::nullopt, std::nullopt, true, true, false},
      {"not a boolean word", std::string("yes"), std::nullopt, true, false, true},
      {"an int entry reads as the base text", std::nullopt, 1, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::SOCore::ResetKeyRegistriesForTests();
    engine::Settings::DeleteKey("flag");
    if (row.storedText) engine::Settings::SetString("flag", *row.storedText);
    if (row.storedInt) engine::Settings::SetInt("flag", *row.storedInt);
    log.Clear();
    auto flag = std::make_shared<BoolVariable>("Flag");
    flag->saveable = true;
    flag->saveKey = "flag";
    flag->baseValue = row.boolBase;
    int raised = 0;
    flag->ValueChanged.Add([&](bool) { ++raised; });
    Register(flag);
    EXPECT_EQ(flag->Value(), row.expectedBool);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(log.Contains(LogLevel::Error, "Can't parse saved data on Flag variable"), row.parseError);
    EXPECT_EQ(flag->WasSaved(), row.storedText || row.storedInt);
  }

  // Loading neither clamps nor saves: a stored −5 stays until the next assignment.
  engine::Settings::SetInt("coins", -5);
  IntVariable& coins = Register(SavedInt("Coins", "coins"));
  EXPECT_EQ(coins.Value(), -5);
  coins.SetValue(coins.Value());
  EXPECT_EQ(engine::Settings::GetInt("coins"), 0);

  engine::Settings::SetFloat("ratio", 2.25f);
  auto ratio = std::make_shared<FloatVariable>("Ratio", 7.0f);
  ratio->saveable = true;
  ratio->saveKey = "ratio";
  Register(ratio);
  EXPECT_EQ(ratio->Value(), 2.25f);

  // Not saveable: the authored value stands and nothing is written.
  engine::Settings::SetInt("plain", 8);
  auto plain = std::make_shared<IntVariable>("Plain", 2);
  plain->saveKey = "plain";
  Register(plain);
  plain->SetValue(3);
  EXPECT_EQ(plain->Value(), 3);
  EXPECT_EQ(engine::Settings::GetInt("plain"), 8);
}

TEST_F(BaseVariableTest, KeyErrors) {
  // An empty key: one error, nothing loaded, and no save for the rest of the process.
  engine::Settings::SetInt("", 4);
  IntVariable& unkeyed = Register(SavedInt("Unkeyed", ""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unkeyed variable is set as saveable, but save key is empty"));
  EXPECT_FALSE(unkeyed.saveable);
  EXPECT_EQ(unkeyed.Value(), 0);
  unkeyed.SetValue(9);
  unkeyed.Enable();
  EXPECT_EQ(engine::Settings::GetInt("", 0), 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  // A shared key: the second asset names the first, loads the shared entry and saves to it.
  engine::Settings::SetInt("shared", 6);
  IntVariable& first = Register(SavedInt("First", "shared"));
  IntVariable& second = Register(SavedInt("Second", "shared"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Second variable is set as saveable, but save key is already used on First"));
  EXPECT_EQ(second.Value(), 6);
  second.SetValue(11);
  EXPECT_EQ(engine::Settings::GetInt("shared"), 11);
  first.Enable();  // the first keeps its claim: no error, and it reads the shared entry
  EXPECT_EQ(first.Value(), 11);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  // Each value type has its own registry: a flag on the same key is no collision.
  auto flag = std::make_shared<BoolVariable>("SharedFlag");
  flag->saveable = true;
  flag->saveKey = "shared";
  Register(flag);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(BaseVariableTest, ALaterEnableTakesTheStoredValueAgain) {
  IntVariable& level = Register(SavedInt("Level", "level"));
  level.SetValue(2);
  engine::Settings::SetInt("level", 5);  // written meanwhile, as by another asset
  EXPECT_EQ(level.Value(), 2);
  level.Enable();  // the next launch
  EXPECT_EQ(level.Value(), 5);
}

}  // namespace
