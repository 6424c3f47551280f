/*
 * Pins down how numbers become display text and whole numbers. Format picks the style by name,
 * while N0 and F write a string directly and AppendN0 and AppendF add the same characters to an
 * existing one. Texts round halves away from zero, but RoundHalfEven goes to the even neighbour,
 * so 62.5 is 63 as text and 62 as an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/screens/format/display_format.hpp"

namespace {

namespace F = game::DisplayFormat;

TEST(DisplayFormat, NumberTextsFollowOneCulture) {
  struct Row {
    const char* format;
    double value;
    const char* text;
  };
  // P0 multiplies by 100 before it rounds and groups: 0.125 becomes 12.5 and then 13%, and 12.5
  // becomes 1,250%.
  const Row rows[] = {
      {"N0", 0.0, "0"},
      {"N0", 999.0, "999"},
      {"N0", 25356.0, "25,356"},
      {"N0", -1234567.0, "-1,234,567"},
      {"N0", 2.5, "3"},            // halves away from zero
      {"N0", -2.5, "-3"},
      {"N0", -0.4, "0"},           // no "-0"
      {"F0", 1234.5, "1235"},      // F has no groups
      {"F1", 0.25, "0.3"},
      {"F1", 12.04, "12.0"},
      {"F2", static_cast<float>(0.125), "0.13"},  // an exact half of the float
      {"F2", static_cast<float>(1.005), "1.00"},  // the float lies below 1.005
      {"F2", 0.26, "0.26"},
      {"P0", 0.5, "50%"},
      {"P0", 0.125, "13%"},
      {"P0", 12.5, "1,250%"},
      {"X", 3.5, "4"},  // an unknown name formats as F0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.format) + " " + std::to_string(row.value));
    EXPECT_EQ(F::Format(row.format, row.value), row.text);
  }
  EXPECT_EQ(F::N0(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(F::F(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
}

TEST(DisplayFormat, IntConversionsRoundHalvesToEvenOrTruncateAndRefuseNonFinite) {
  EXPECT_EQ(F::RoundHalfEven(62.5), 62);
  EXPECT_EQ(F::RoundHalfEven(63.5), 64);
  EXPECT_EQ(F::RoundHalfEven(62.4), 62);
  EXPECT_EQ(F::Truncate(1670.9), 1670);
  EXPECT_EQ(F::Truncate(-2.7), -2);
  EXPECT_FALSE(F::RoundHalfEven(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(F::Truncate(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(F::Truncate(3e9));  // beyond the int range
}

// The appending forms add exactly the text of N0 and F after what the string holds.
TEST(DisplayFormat, AppendingFormsAddTheSameTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  // The values sit on edges: 999.5 rounds up into a new digit group as 1,000, and -0.005 is a
  // negative that can round to zero.
  const double values[] = {0.0, -0.0, 0.004, -0.005, 0.125, 0.995, 9.95, 999.5, 1000.0, -1234567.891,
                           25356.0, 1e15, 3e19, -3e19, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) {
    SCOPED_TRACE(value);
    std::string grouped = "was ";
    F::AppendN0(grouped, value);
    EXPECT_EQ(grouped, "was " + F::N0(value));
    for (const int decimals : {-1, 0, 1, 2, 3}) {
      std::string fixed = "x";
      F::AppendF(fixed, value, decimals);
      EXPECT_EQ(fixed, "x" + F::F(value, decimals));
    }
  }
  // The loop only compares the two forms with each other, so these fixed texts catch an error that
  // both would share.
  EXPECT_EQ(F::F(1234.5, 2), "1234.50");
  EXPECT_EQ(F::N0(-1234567.891), "-1,234,568");
  EXPECT_EQ(F::F(3e19, 1), "Infinity");
}

}  // namespace
