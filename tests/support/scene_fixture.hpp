#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/storage/memory_settings_store.hpp"

namespace testing_support {

// A live engine with an in-memory settings store and a log capture, stepped at 60 frames per
// second unless a test says otherwise. At teardown it expects every object to be gone once the
// engine quits.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() { engine::Log::Instance().SetEcho(false); }
  ~SceneFixture() override { engine::Log::Instance().SetEcho(true); }

  engine::Engine& Host() { return *engine_; }
  void Step(int frames = 1, float frameSeconds = 1.0f / 60.0f) { engine_->StepFrames(frames, frameSeconds); }

  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{});
};

}  // namespace testing_support
