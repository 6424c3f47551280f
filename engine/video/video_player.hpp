#pragma once

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

enum class VideoSource { VideoClip, Url };
enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture, MaterialOverride, APIOnly };
enum class VideoAudioOutputMode { None, AudioSource, Direct, APIOnly };

// Plays a video clip into a render texture. The stand-in decodes nothing: it records what it
// was asked to play and how, and the host or a test ends the clip (`FinishClip`), which raises
// `loopPointReached` as the end of a real clip does.
class VideoPlayer final : public Component {
 public:
  VideoSource source = VideoSource::VideoClip;
  std::string url;
  VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
  std::shared_ptr<RenderTexture> targetTexture;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
  bool isLooping = false;

  void Play() { isPlaying_ = true; }
  void Stop() { isPlaying_ = false; }
  [[nodiscard]] bool IsPlaying() const { return isPlaying_; }

  // Raised with the player when the clip reaches its end.
  Event<VideoPlayer*> loopPointReached{"VideoPlayer.loopPointReached"};

  // The clip reached its end: a looping clip plays on, another stops; then the event.
  void FinishClip() {
    if (!isLooping) isPlaying_ = false;
    loopPointReached.Raise(this);
  }

 private:
  bool isPlaying_ = false;
};

}  // namespace engine
