#pragma once

#include "engine/engine.hpp"

namespace engine {
class Material;
}

namespace game {

// Two indicators of the run's score multiplier: the first while the bike drives fast or in the
// opposing lanes, the second while it does both.
class ScoreMultiplierIndicators : public engine::Component {
 public:
  void Update() override;

  engine::Ref<engine::GameObject> firstLevelIndicator;
  engine::Ref<engine::GameObject> secondLevelIndicator;
};

// The no-content board's caption: the video was cancelled, or there was no video.
class NoContentTextController : public engine::Component {
 public:
  static NoContentTextController* Instance();

  void ChangeTextToCanceled();
  void ChangeTextToNoContent();

  engine::Ref<engine::GameObject> canceledText;
  engine::Ref<engine::GameObject> noContentText;

 private:
  static engine::Ref<NoContentTextController> instance_;
};

// A full-screen blood overlay that can fade from a given opacity by a fixed step per frame;
// nothing in the current flow calls it.
class BloodController : public engine::Component {
 public:
  // The scene's overlay; logs "BloodController not found!" at error level when absent.
  static BloodController* Instance();

  void Awake() override;
  void Update() override;

  // Applies `a` (clamped to 0..1) only above the current target, and fades from there.
  void SetBloodAlphaToFading(float a);
  // Stops the fade and applies `a`.
  void SetStaticBloodAlpha(float a);

  bool lerping = false;
  float lerpSpeed = 0.0015f;
  float multiplierOfSpeed = 1.0f;
  float tagetAlpha = 0.0f;

 private:
  void Apply(float alpha);

  static engine::Ref<BloodController> instance_;
};

}  // namespace game
