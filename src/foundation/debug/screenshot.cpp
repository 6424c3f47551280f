/*
 * Captures one camera image to disk as a routine spread over several frames. Take stores the
 * callback and starts Capture, which clears the old file, renders into a private target, copies
 * the pixels to a texture, writes the PNG and waits for the file to settle. The target, texture
 * and callback are members, so a new Take or a disable can release what an interrupted capture
 * left behind.
 */
#include "src/foundation/debug/screenshot.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/render/image_conversion.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<Screenshot> Screenshot::instance_;

namespace {

std::filesystem::path FilePath() { return std::filesystem::current_path() / Screenshot::Path; }

bool FileExists() {
  std::error_code error;
  return std::filesystem::exists(FilePath(), error);
}

std::uintmax_t FileLength() {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(FilePath(), error);
  return error ? 0 : length;
}

}  // namespace

Screenshot* Screenshot::Instance() { return CachedInstance(instance_); }

void Screenshot::Take(std::function<void()> callback) {
  Screenshot* shot = Instance();
  if (!shot) {
    engine::Debug::LogError("Screenshot not found: nothing is captured");
    return;
  }
  shot->callback_ = std::move(callback);
  // The old routine must stop before its target and texture are released, since it would otherwise
  // resume and read through empty pointers.
  shot->StopRoutine(CaptureName);
  shot->GiveBackCamera();
  shot->StartRoutine(CaptureName, shot->Capture());
}

void Screenshot::OnDisable() { GiveBackCamera(); }

void Screenshot::GiveBackCamera() {
  ReleaseTarget();
  texture_.reset();
}

void Screenshot::ReleaseTarget() {
  if (!target_) return;
  // The camera is reset only if it still points at this target, so a target assigned by other code
  // survives.
  if (engine::Camera* cam = camera.Get(); cam && cam->targetTexture == target_) cam->targetTexture = nullptr;
  target_->Release();
  target_.reset();
}

// The result travels through `timedOut`, which lives in the awaiting Capture. The condition is
// tested before the first frame passes, so a wait already satisfied costs no frame.
engine::Routine Screenshot::WaitFrames(std::function<bool()> waiting, const char* what, bool& timedOut) {
  for (int frames = 0; waiting(); ++frames) {
    if (frames >= kMaxWaitFrames) {
      engine::Debug::LogError(std::string("Screenshot: gave up waiting for ") + what + " of " + Path);
      timedOut = true;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine Screenshot::Capture() {
  bool timedOut = false;
  // Removing the old file first means the later wait for existence can only be met by the new one.
  if (FileExists()) {
    std::error_code error;
    std::filesystem::remove(FilePath(), error);
    co_await WaitFrames([] { return FileExists(); }, "the removal", timedOut);
    if (timedOut) co_return;
  }

  engine::Camera* cam = camera.Get();
  if (!cam) {
    engine::Debug::LogError("Screenshot has no camera: nothing is captured");
    co_return;
  }
  target_ = std::make_shared<engine::RenderTexture>(width, height, 24);
  cam->targetTexture = target_;
  texture_ = std::make_shared<engine::Texture2D>(width, height);
  cam->Render();
  co_await engine::EndOfFrame{};

  texture_->ReadPixels(*target_, 0, 0, width, height, 0, 0);
  texture_->Apply();
  // The pixels are already in the texture, so the camera gets the screen back before the encoding.
  ReleaseTarget();
  {
    // The inner scope closes the stream, flushing the data before the file is polled.
    const std::vector<std::uint8_t> png = engine::ImageConversion::EncodeToPNG(*texture_);
    std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  co_await WaitFrames([] { return !FileExists(); }, "the writing", timedOut);
  if (timedOut) co_return;
  // The file is complete once two checks in a row, a frame apart, see the same length.
  std::uintmax_t last = FileLength();
  int frames = 0;
  for (;;) {
    co_await engine::NextFrame{};
    const std::uintmax_t length = FileLength();
    if (length == last) break;
    last = length;
    if (++frames >= kMaxWaitFrames) {
      engine::Debug::LogError(std::string("Screenshot: the length of ") + Path + " never settled");
      co_return;
    }
  }
  texture_.reset();
  // The slot is emptied before the call, so a callback stored by a nested Take is not wiped
  // afterwards.
  if (auto done = std::exchange(callback_, nullptr)) done();
}

}  // namespace game
