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
class InputState {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr float kPointerAxisSensitivity = 0.1f;

  // Feeding (host and tests).
  void SetKey(KeyCode key, bool held) { keys_[Index(key)] = held; }
  void SetMouseButton(int button, bool held);
  void SetMousePosition(Vector3 position) { mousePosition_ = position; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void ClearTouches() { touches_.clear(); }
  void SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  // Called by the engine when a frame ends: this frame's state becomes the previous one.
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
  [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index`; a default touch when out of range.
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
  Vector3 mousePosition_;
  Vector3 previousMousePosition_;
  std::vector<Touch> touches_;
  Vector3 acceleration_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  bool multiTouch_ = true;
};

}  // namespace engine
