/*
 * Checks the life of a screenshot request, from taking over the camera's target texture to writing
 * the file and calling back. The frame steps matter: the file appears after one, and the callback
 * comes a frame later. A second request replaces a running one, and a wait that cannot finish ends
 * in a logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <stb/stb_image.h>

#include "engine/render/render.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/debug/screenshot.hpp"

namespace {

using game::Screenshot;

// Captures write into the working folder, so each test runs in a fresh temporary one.
class ScreenshotTest : public foundation_testing::FoundationFixture {
 protected:
  ScreenshotTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("screenshot_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears anything left by an earlier run that did not reach the destructor, since an old
    // screenshot.png would change what the test sees.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    engine::GameObject* object = engine::GameObject::Create("Capture");
    camera = object->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color::Green();
    object->AddComponent<Screenshot>()->camera = camera;
  }
  ~ScreenshotTest() override {
    // Leaves the folder before deleting it, as some platforms refuse to remove the current
    // directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  engine::Camera* camera = nullptr;

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

TEST_F(ScreenshotTest, ARestartedCaptureGivesTheCameraBackAndOnlyItsCallbackIsCalled) {
  int first = 0;
  int second = 0;
  Screenshot::Take([&] { ++first; });
  // Holding a shared pointer keeps the texture object alive after the second request replaces it,
  // so its released state can still be queried.
  const std::shared_ptr<engine::RenderTexture> abandoned = camera->targetTexture;
  ASSERT_NE(abandoned, nullptr);
  Screenshot::Take([&] { ++second; });
  EXPECT_FALSE(abandoned->IsCreated());
  EXPECT_NE(camera->targetTexture, abandoned);

  Step();  // the render is read back and written at this frame's end
  EXPECT_EQ(camera->targetTexture, nullptr);
  ASSERT_TRUE(std::filesystem::exists("screenshot.png"));
  EXPECT_EQ(second, 0);
  Step();  // a second check sees the same length
  EXPECT_EQ(second, 1);
  // Extra frames would expose a repeated callback or a late one from the replaced request.
  Step(5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  int width = 0;
  int height = 0;
  int channels = 0;
  // Asking for 4 channels fixes the layout at RGBA, so index 1 is the first pixel's green value.
  unsigned char* pixels = stbi_load("screenshot.png", &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 1024);
  EXPECT_EQ(pixels[1], 255);  // the camera's green background
  stbi_image_free(pixels);

  // A new capture replaces the old file.
  Screenshot::Take([&] { ++second; });
  Step(2);
  EXPECT_EQ(second, 2);
}

TEST_F(ScreenshotTest, AWaitThatNeverEndsGivesUpWithAnError) {
  std::filesystem::create_directories("screenshot.png/blocked");  // cannot be removed
  int called = 0;
  Screenshot::Take([&] { ++called; });
  // Runs past the wait limit by two frames, so the error must have been logged by then.
  Step(Screenshot::kMaxWaitFrames + 2);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "gave up waiting"));
  // No render took place, so the wait on the old file comes before the camera is used.
  EXPECT_EQ(camera->RenderCount(), 0);
}

}  // namespace
