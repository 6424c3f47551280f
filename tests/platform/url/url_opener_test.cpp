/*
 * Opens two addresses through the platform call and checks that the host's opener keeps them
 * unchanged in call order and that the first one is logged.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "platform/url/url_opener.hpp"

namespace {

TEST(UrlOpenerTest, RecordsEveryAddressInOrder) {
  engine::Engine host;
  engine::LogCapture log;
  platform::OpenURL("https://example.org/a");
  platform::OpenURL("market://details?id=x");
  const auto& opened = platform::UrlOpener::Of(host).Opened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.org/a");
  EXPECT_EQ(opened[1], "market://details?id=x");
  EXPECT_TRUE(log.Contains("https://example.org/a"));
}

}  // namespace
