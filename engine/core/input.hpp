#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

enum class KeyCode : std::uint8_t {
  None, Space, Return, Escape, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  LeftShift, RightShift, LeftControl, RightControl,
  Count
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Input state for the current frame, fed by the host or a test before the frame is stepped.
// "Down" and "up" are the edges between the previous frame's state and this one's.
//
// Touches come from the finger feeder, the only way to inject them. Each finger reports, frame
// by frame: `Began` in the first frame after it is pressed; then `Moved` in a frame in which it
// was moved, else `Stationary`; then `Ended` (released) or `Canceled` once; then it is dropped.
// Feeding between two frames acts on the frame to come:
// - a finger pressed and released before any frame still reports `Began`, then `Ended`;
// - moves before the `Began` frame only change its position; a release with a move pending
//   reports the end at the new position;
// - pressing an id that is down drops the old touch without an end phase (as a platform that
//   lost it) and reports `Began` for the new one.
// The touch list keeps the order in which the fingers were pressed.
class InputState {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr float kPointerAxisSensitivity = 0.1f;

  InputState() { fingers_.reserve(16); }

  // Feeding (host and tests).
  void SetKey(KeyCode key, bool held) { keys_[Index(key)] = held; }
  void SetMouseButton(int button, bool held);
  void SetMousePosition(Vector3 position) { mousePosition_ = position; }
  // The finger feeder. Positions are screen pixels from the bottom-left corner. Moving,
  // releasing or cancelling a finger that is not down is ignored (false).
  void PressFinger(int fingerId, Vector2 position);
  bool MoveFinger(int fingerId, Vector2 position);
  bool ReleaseFinger(int fingerId);
  bool CancelFinger(int fingerId);
  // A window of another application over the whole screen (a full-screen ad) takes the touches:
  // covering cancels every finger down, and while covered a pressed finger is ignored.
  void SetScreenCovered(bool covered);
  [[nodiscard]] bool ScreenCovered() const { return covered_; }
  // Fingers down or with an end phase still to report.
  [[nodiscard]] int FingerCount() const { return static_cast<int>(fingers_.size()); }
  void SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  // Called by the engine when a frame ends: this frame's state becomes the previous one, and
  // the touches move to the phases of the next frame.
  void EndFrame();

  [[nodiscard]] bool GetKey(KeyCode key) const { return keys_[Index(key)]; }
  [[nodiscard]] bool GetKeyDown(KeyCode key) const { return keys_[Index(key)] && !previousKeys_[Index(key)]; }
  [[nodiscard]] bool GetKeyUp(KeyCode key) const { return !keys_[Index(key)] && previousKeys_[Index(key)]; }
  [[nodiscard]] bool GetMouseButton(int button) const;
  [[nodiscard]] bool GetMouseButtonDown(int button) const;
  [[nodiscard]] bool GetMouseButtonUp(int button) const;
  [[nodiscard]] Vector3 MousePosition() const { return mousePosition_; }
  // The pointer's movement since the previous frame, in pixels times `kPointerAxisSensitivity`.
  [[nodiscard]] float PointerAxisX() const { return (mousePosition_.x - previousMousePosition_.x) * kPointerAxisSensitivity; }
  [[nodiscard]] float PointerAxisY() const { return (mousePosition_.y - previousMousePosition_.y) * kPointerAxisSensitivity; }
  [[nodiscard]] int TouchCount() const { return static_cast<int>(fingers_.size()); }
  // The touch at `index` as this frame reports it; a default touch when out of range.
  [[nodiscard]] Touch GetTouch(int index) const;
  [[nodiscard]] Vector3 Acceleration() const { return acceleration_; }
  [[nodiscard]] bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  [[nodiscard]] int ScreenWidth() const { return screenWidth_; }
  [[nodiscard]] int ScreenHeight() const { return screenHeight_; }

 private:
  static constexpr std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

  std::array<bool, kKeyCount> keys_{};
  std::array<bool, kKeyCount> previousKeys_{};
  std::array<bool, kMouseButtons> mouse_{};
  std::array<bool, kMouseButtons> previousMouse_{};
  // A finger as the feeder holds it: what this frame reports, and what the next frame will.
  struct Finger {
    Touch touch;       // the report of the frame to come
    Vector2 reported;  // position at the previous report, for the delta
    bool endAsked = false;                    // released before its `Began` was reported
    TouchPhase ending = TouchPhase::Ended;    // the end phase then reported in the frame after
  };
  [[nodiscard]] Finger* FindFinger(int fingerId);
  bool EndFinger(int fingerId, TouchPhase phase);

  Vector3 mousePosition_;
  Vector3 previousMousePosition_;
  std::vector<Finger> fingers_;
  Vector3 acceleration_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  bool multiTouch_ = true;
  bool covered_ = false;
};

}  // namespace engine
