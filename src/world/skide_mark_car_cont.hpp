#pragma once

#include <optional>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "src/world/input_manager.hpp"

namespace game {

// Skid marks under the lane-block world's player vehicle, drawn with the scene's skid-mark
// builder: acceleration marks fading over 4 s after a throttle boost is announced, steering marks
// fading over 1 s while the steering is held hard over at speed. Speeds are the vehicle's km/h
// divided by 1.6 (mph); times are game time.
class SkideMarkCarCont : public engine::Component {
 public:
  enum class Transmission { Front = 0, Rear = 1, Both = 2 };

  void Start() override;
  void FixedUpdate() override;

  void HandleActionInputRegistered(InputAction input, float value);
  void ShowSkideMarksAceleration();
  void HideShowSkideMarksAceleration() { allowDrawMarksAcceleration = false; }
  void DrawSkideMarks(float intensity);
  void DrawSkideMarksFront(float intensity, float widthMarks);
  void DrawSkideMarksRear(float intensity, float widthMarks);
  void StartedDrawSkideMarksRear() { isStartedDrawSkideMarkRear = true; }
  void EndedDrawSkideMarkRear();
  void StartedDrawSkideMarksSteer() { isStartedDrawSkideMarkSteer = true; }
  void EndedDrawSkideMarkSteer();

  Transmission transmission = Transmission::Both;
  bool SkideMarksOn = false;
  bool SmogWheelsOn = true;
  bool isMotor = false;
  float widthAccelerationMarks = 0.3f;
  float widthSteerMarks = 0.2f;
  float durationSkideMarkAcceleration = 4.0f;
  float durationSkideMarkSteer = 1.0f;
  engine::Ref<engine::Transform> shadow;

  std::vector<engine::Ref<engine::Transform>> wheelsFront;
  std::vector<engine::Ref<engine::Transform>> wheelsRear;
  std::vector<int> indexWheelsFront;
  std::vector<int> indexWheelsRear;
  bool allowDrawMarksAcceleration = false;
  float startTimeDrawSkideMarkAcceleration = 0.0f;
  float startTimeDrawSkideMarkSteer = 0.0f;
  int counter = 0;
  bool isHit = false;
  bool isStartedDrawSkideMarkRear = false;
  bool isStartedDrawSkideMarkSteer = false;

 private:
  // The player vehicle's speed in mph; none without one, so no speed test passes.
  [[nodiscard]] static std::optional<float> SpeedMph();
  void DrawPass(std::vector<engine::Ref<engine::Transform>>& wheels, std::vector<int>& indexes, float intensity,
                float width);

  engine::Ref<engine::SkidMarkBuilder> builder_;
};

// The wheel-smoke hook: it keeps the last intensity each wheel set was given and shows nothing
// (no smoke effect is drawn; the first smoke asked for says so once in the log).
class WheelsSmog : public engine::Component {
 public:
  static inline engine::Ref<WheelsSmog> ins;  // the last created

  void Awake() override { ins = this; }
  void Start() override;
  void EmitSmog(float intensity, SkideMarkCarCont::Transmission wheels);

  std::vector<engine::Ref<engine::Transform>> wheelsFront;
  std::vector<engine::Ref<engine::Transform>> wheelsRear;
  float intensityFront = 0.0f;
  float intensityRear = 0.0f;

 private:
  bool noSmokeReported_ = false;
};

}  // namespace game
