#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture2d.hpp"

namespace game {

// Small shared helpers for screens, meshes, colours, text and waiting.
class Util {
 public:
  // Separates the channels in the colour text form (U+001E, the record separator).
  static constexpr char16_t separator = u'\x1e';

  // Sets the layer of `root`'s object and of every descendant.
  static void MoveToLayer(engine::Transform& root, int layer);
  // The first enabled camera whose tag is exactly `tag`; null when none. A scene search.
  [[nodiscard]] static engine::Camera* GetCameraWithTag(std::string_view tag);
  // Width of an orthographic camera's view in world units; -1 for a perspective camera, and -1
  // with the warning "Camera is null" when there is no camera.
  [[nodiscard]] static float ScreenWorldWidth(const engine::Camera* camera);
  // Editor drawing aids; there is no editor here, so they draw nothing.
  static void DrawBounds(const engine::Bounds& bounds, engine::Color colour);
  static void DrawRect(const engine::Rect& rect, engine::Color colour);
  [[nodiscard]] static int BoolToInt(bool val) { return val ? 1 : 0; }
  [[nodiscard]] static bool IntToBool(int val) { return val != 0; }
  // Gives every vertex of `mesh` the same colour.
  static void SetMeshColors(engine::Mesh& mesh, engine::Color colour);

  // True on macOS and Windows builds (where the editor runs); computed once.
  [[nodiscard]] static bool IsInEditor();
  // Whole seconds from 1970-01-01 00:00, taken as universal time and converted to local time, to
  // the local time now: universal seconds plus the change of the local offset since 1970 (an
  // hour more under daylight saving time). 64-bit: no overflow in 2038.
  [[nodiscard]] static std::int64_t TimeStamp();
  // TimeStamp() at the given instant, in seconds since 1970-01-01 00:00 UTC.
  [[nodiscard]] static std::int64_t TimeStampAt(std::int64_t utcSeconds);
  // TimeStamp() plus a random number from 0 to 999999.
  [[nodiscard]] static std::int64_t CreateUniqueId();
  // Inside the rectangle, edges included; an axis whose maximum lies below its minimum accepts
  // any coordinate.
  [[nodiscard]] static bool Contains(const engine::Rect& rect, engine::Vector2 point);
  // -1 for negative values, else 1.
  [[nodiscard]] static float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }
  // 1, -1, or `defaultWhenZero` for 0.
  [[nodiscard]] static float Sign(float value, float defaultWhenZero);
  // The longer screen side above 1000 pixels and the shorter above 700.
  [[nodiscard]] static bool IsScreenHD();
  [[nodiscard]] static bool IsScreenSmall() { return true; }
  // A new mesh with the source's name, vertices, first texture coordinates, colours and triangles.
  [[nodiscard]] static std::shared_ptr<engine::Mesh> CreateMeshCopy(const engine::Mesh& mesh);
  // A flat quad in the x-y plane centred on the origin, meshWidth / 10 wide and meshHeight / 10
  // high, named "plane<w>x<h>".
  [[nodiscard]] static std::shared_ptr<engine::Mesh> PrepareMesh(float meshWidth, float meshHeight);
  // The world point under the screen point, with z set to the camera's z + 1.
  [[nodiscard]] static engine::Vector3 TranslatePointerPosition(const engine::Camera& camera, engine::Vector3 pointer);
  // Red, green and blue as decimal text joined by `separator` (alpha dropped), and back: with
  // fewer than three parts or a part that is not a number, opaque white. Locale-independent.
  [[nodiscard]] static std::string ColorToString(engine::Color colour);
  [[nodiscard]] static engine::Color ColorFromString(std::string_view serial);
  // true: automatic orientation with all four allowed; false: landscape-left, none automatic.
  static void SwitchAutorotationState(bool state);
  // A `width` x `height` copy of `texture`, resampled bilinearly, alpha 1, applied.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> ResizeTexture(const engine::Texture2D& texture, int width,
                                                                       int height);
  // `input` without a leading UTF-8 byte-order mark.
  [[nodiscard]] static std::string StripBOM(std::string_view input);
  // The parts of kind T on `root`'s object and every active descendant, each once, depth first.
  template <typename T>
  [[nodiscard]] static std::vector<T*> GetComponentsInChildrenRecursively(engine::Transform& root) {
    return root.GetGameObject().GetComponentsInChildren<T>();
  }
  // Waits until the end of the frame `waitFrames` times; an empty routine for 0 or less.
  [[nodiscard]] static engine::Routine WaitForFrames(int waitFrames);
  // Resumes every frame until at least `waitSeconds` of real time have passed.
  [[nodiscard]] static engine::Routine WaitForSecondsRealTime(float waitSeconds);

 private:
  friend struct UtilPrivateAccess;  // the tests' way to the private helpers

  // Text longer than `textWidth` cut into lines of at most `textWidth` characters, each ending just
  // before the last space of its window (the space is dropped) and followed by a line feed. A
  // window without a space past its first character is cut at `textWidth`. Shorter text, and any
  // text for a width below 1, comes back unchanged.
  [[nodiscard]] static std::string Wrap(std::string_view text, int textWidth);

  static std::optional<bool> isInEditor_;
};

}  // namespace game
