#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace {

struct Named final : engine::Object {
  std::string name = "Named";
  [[nodiscard]] const std::string& Name() const override { return name; }
};

// A line keeps the object it was written about; a line without one has none.
TEST(Log, CapturesTheContextObjectOfALine) {
  Named object;
  engine::LogCapture capture;
  engine::Log::Instance().Write(engine::LogLevel::Warning, "about the object", &object);
  engine::Debug::Log("about nothing");
  const std::vector<engine::LogLine> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].context, &object);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[1].context, nullptr);
}

}  // namespace
