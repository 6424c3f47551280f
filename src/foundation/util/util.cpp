/*
 * Supplies static helpers for views, meshes, textures, colour text, time stamps and waits; the one
 * value they keep between calls is the cached isInEditor_. Numbers pass to and from text through
 * AppendNumber and ParseFloat, so ColorFromString reads back what ColorToString wrote. TimeStamp
 * hands the system clock to TimeStampAt, and CreateUniqueId builds on that. Unusable input shows
 * in the result, such as -1 for a width or opaque white for a colour, and not as an exception.
 */
#include "src/foundation/util/util.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/render/display.hpp"

namespace game {

// Empty until the first IsInEditor call; the optional keeps "not worked out yet" apart from a
// worked-out false.
std::optional<bool> Util::isInEditor_;

namespace {
// U+001E lies in the ASCII range, so narrowing it from char16_t to char keeps its value in one
// byte.
constexpr char kSeparator = static_cast<char>(Util::separator);

// Without a format argument std::to_chars writes the shortest text that reads back as the same
// float, so 10.0 becomes "10"; such text stays well under 32 characters.
void AppendNumber(std::string& text, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  text.append(buffer, result.ptr);
}

// The whole text must be one number: "0.5x" is refused because parsing stops before the end,
// though `out` already holds 0.5 by then. Empty text is refused too.
bool ParseFloat(std::string_view text, float& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}
}  // namespace

// Recursive, so moving a hierarchy allocates nothing (GUI lists re-layer pages every frame).
void Util::MoveToLayer(engine::Transform& root, int layer) {
  root.GetGameObject().SetLayer(layer);
  for (engine::Transform* child : root.Children()) MoveToLayer(*child, layer);
}

engine::Camera* Util::GetCameraWithTag(std::string_view tag) { return engine::Camera::FirstWithTag(tag); }

float Util::ScreenWorldWidth(const engine::Camera* camera) {
  if (!camera) {
    engine::Debug::LogWarning("Camera is null");
    return -1.0f;
  }
  if (!camera->orthographic) return -1.0f;
  const int height = engine::Screen::Height();
  if (height <= 0) return -1.0f;
  // orthographicSize counts as half the view's height: size 5 on a 1920 x 1080 screen gives 2 * 5
  // * 1920 / 1080, about 17.8. The height check above keeps zero out of this division.
  return 2.0f * camera->orthographicSize * static_cast<float>(engine::Screen::Width()) / static_cast<float>(height);
}

void Util::DrawBounds(const engine::Bounds&, engine::Color) {}

void Util::DrawRect(const engine::Rect&, engine::Color) {}

void Util::SetMeshColors(engine::Mesh& mesh, engine::Color colour) { mesh.colors.assign(mesh.vertices.size(), colour); }

bool Util::IsInEditor() {
  if (!isInEditor_) {
#if defined(_WIN32) || defined(__APPLE__)
    isInEditor_ = true;
#else
    isInEditor_ = false;
#endif
  }
  return *isInEditor_;
}

std::int64_t Util::TimeStamp() {
  using namespace std::chrono;
  return TimeStampAt(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

namespace {
// The offset of local time from universal time at an instant, in seconds (0 when the C library
// cannot convert it).
std::int64_t LocalOffsetAt(std::int64_t utcSeconds) {
  const auto at = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff);
}
}  // namespace

// The local time now minus 1970-01-01 00:00 taken as universal time and converted to local time:
// universal seconds plus the change of the local offset since then.
std::int64_t Util::TimeStampAt(std::int64_t utcSeconds) {
  // In a zone one hour ahead of universal time at the start of 1970 and two hours ahead at
  // `utcSeconds`, this adds 7200 - 3600 = 3600; with equal offsets the result is `utcSeconds`
  // itself.
  return utcSeconds + LocalOffsetAt(utcSeconds) - LocalOffsetAt(0);
}

std::int64_t Util::CreateUniqueId() { return TimeStamp() + engine::Random::Range(0, 1000000); }

bool Util::Contains(const engine::Rect& rect, engine::Vector2 point) {
  const bool xOpen = rect.XMax() < rect.XMin();
  const bool yOpen = rect.YMax() < rect.YMin();
  const bool inX = xOpen || (point.x >= rect.XMin() && point.x <= rect.XMax());
  const bool inY = yOpen || (point.y >= rect.YMin() && point.y <= rect.YMax());
  return inX && inY;
}

float Util::Sign(float value, float defaultWhenZero) {
  if (value > 0.0f) return 1.0f;
  if (value < 0.0f) return -1.0f;
  // Reached for 0, for -0 and for NaN, which fails both comparisons.
  return defaultWhenZero;
}

bool Util::IsScreenHD() {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  // Taking the longer and shorter side makes the answer the same in portrait and landscape; both
  // limits are strict, so 1280 x 720 passes and 1280 x 700 does not.
  return std::max(width, height) > 1000 && std::min(width, height) > 700;
}

std::shared_ptr<engine::Mesh> Util::CreateMeshCopy(const engine::Mesh& mesh) {
  auto copy = std::make_shared<engine::Mesh>();
  copy->name = mesh.name;
  copy->vertices = mesh.vertices;
  copy->uv = mesh.uv;
  copy->colors = mesh.colors;
  copy->triangles = mesh.triangles;
  // The bounds are worked out from the copied vertices, so this has to follow them.
  copy->RecalculateBounds();
  return copy;
}

std::shared_ptr<engine::Mesh> Util::PrepareMesh(float meshWidth, float meshHeight) {
  auto mesh = std::make_shared<engine::Mesh>();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {  // vertex index 2y + x
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      // Each side runs from -size / 20 to size / 20: a meshWidth of 10 puts x at -0.5 and 0.5.
      mesh->vertices.push_back({fx * meshWidth * 0.1f - meshWidth / 20.0f, fy * meshHeight * 0.1f - meshHeight / 20.0f, 0.0f});
      mesh->uv.push_back({fx, fy});
    }
  mesh->uv2 = mesh->uv;
  // Relies on the 2y + x vertex order: the two triangles share the edge between vertices 1 and 2,
  // and both wind clockwise when x points right and y up.
  mesh->triangles = {0, 2, 1, 2, 3, 1};
  mesh->name = "plane";
  AppendNumber(mesh->name, meshWidth);
  mesh->name += 'x';
  AppendNumber(mesh->name, meshHeight);
  mesh->RecalculateBounds();
  mesh->Optimize();
  mesh->RecalculateNormals();
  return mesh;
}

engine::Vector3 Util::TranslatePointerPosition(const engine::Camera& camera, engine::Vector3 pointer) {
  engine::Vector3 point = camera.ScreenToWorldPoint(pointer);
  // Replaces whatever depth the conversion gave, so the result lies one unit from the camera along
  // world z.
  point.z = camera.GetTransform().Position().z + 1.0f;
  return point;
}

std::string Util::ColorToString(engine::Color colour) {
  std::string text;
  AppendNumber(text, colour.r);
  text += kSeparator;
  AppendNumber(text, colour.g);
  text += kSeparator;
  AppendNumber(text, colour.b);
  return text;
}

engine::Color Util::ColorFromString(std::string_view serial) {
  float channels[3] = {};
  std::size_t start = 0;
  for (float& channel : channels) {
    // After the last part `start` is size + 1, so a missing part ends here, before substr could
    // throw. A trailing separator leaves `start` equal to the size, and the empty part then fails
    // in ParseFloat. Text after a third separator is not read.
    if (start > serial.size()) return engine::Color::White();
    const std::size_t end = std::min(serial.find(kSeparator, start), serial.size());
    if (!ParseFloat(serial.substr(start, end - start), channel)) return engine::Color::White();
    start = end + 1;
  }
  return {channels[0], channels[1], channels[2], 1.0f};
}

void Util::SwitchAutorotationState(bool state) {
  auto& display = engine::Engine::Current().GetModule<engine::Display>();
  display.orientation = state ? engine::ScreenOrientation::AutoRotation : engine::ScreenOrientation::LandscapeLeft;
  display.autorotateToPortrait = state;
  display.autorotateToPortraitUpsideDown = state;
  display.autorotateToLandscapeLeft = state;
  display.autorotateToLandscapeRight = state;
}

std::shared_ptr<engine::Texture2D> Util::ResizeTexture(const engine::Texture2D& texture, int width, int height) {
  auto resized = std::make_shared<engine::Texture2D>(width, height);
  const int sourceWidth = texture.Width();
  const int sourceHeight = texture.Height();
  for (int j = 0; j < resized->Height(); ++j) {
    for (int i = 0; i < resized->Width(); ++i) {
      // Maps a target column to a fractional source column: scaling 4 columns to 8, i = 3 gives x
      // = 1.5, an even blend of columns 1 and 2. Shrinking 8 to 2 lands on columns 0 and 4 and
      // passes over the rest.
      const float x = static_cast<float>(i) * static_cast<float>(sourceWidth) / static_cast<float>(width);
      const float y = static_cast<float>(j) * static_cast<float>(sourceHeight) / static_cast<float>(height);
      const int x0 = static_cast<int>(std::floor(x));
      const int y0 = static_cast<int>(std::floor(y));
      // On the last column or row the neighbour is the pixel itself, which keeps the read inside
      // the source.
      const int x1 = x0 + 1 < sourceWidth ? x0 + 1 : x0;
      const int y1 = y0 + 1 < sourceHeight ? y0 + 1 : y0;
      const float fx = x - static_cast<float>(x0);
      const float fy = y - static_cast<float>(y0);
      const engine::Color c00 = texture.GetPixel(x0, y0);
      const engine::Color c10 = texture.GetPixel(x1, y0);
      const engine::Color c01 = texture.GetPixel(x0, y1);
      const engine::Color c11 = texture.GetPixel(x1, y1);
      // The four weights add up to 1, so an area of one colour keeps that colour.
      const float w00 = (1.0f - fx) * (1.0f - fy);
      const float w10 = fx * (1.0f - fy);
      const float w01 = (1.0f - fx) * fy;
      const float w11 = fx * fy;
      resized->SetPixel(i, j, {c00.r * w00 + c10.r * w10 + c01.r * w01 + c11.r * w11,
                               c00.g * w00 + c10.g * w10 + c01.g * w01 + c11.g * w11,
                               c00.b * w00 + c10.b * w10 + c01.b * w01 + c11.b * w11, 1.0f});
    }
  }
  resized->Apply();
  return resized;
}

std::string Util::StripBOM(std::string_view input) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (input.starts_with(kBom)) input.remove_prefix(kBom.size());
  return std::string(input);
}

namespace {
// Kept apart from WaitForFrames because a function that uses co_await is a coroutine and cannot
// return an empty routine with a plain return.
engine::Routine EndOfFrames(int waitFrames) {
  for (int i = 0; i < waitFrames; ++i) co_await engine::EndOfFrame{};
}
}  // namespace

// With width 8, "hello big world" becomes "hello", "big" and "world", each followed by a line
// feed, the last one included. Text that already fits returns early and gets no line feed.
std::string Util::Wrap(std::string_view text, int textWidth) {
  if (textWidth < 1 || text.size() <= static_cast<std::size_t>(textWidth)) return std::string(text);
  const std::size_t width = static_cast<std::size_t>(textWidth);
  std::string wrapped;
  wrapped.reserve(text.size() + text.size() / width + 1);
  while (!text.empty()) {
    std::size_t cut = text.size();
    std::size_t skip = 0;
    if (text.size() > width) {
      const std::size_t space = text.substr(0, width).rfind(' ');
      // A space at position 0 does not count as a break, since cutting there would produce an
      // empty line; `cut` is therefore at least 1 and each pass shortens the text.
      cut = space == std::string_view::npos || space == 0 ? width : space;
      skip = cut == space ? 1 : 0;
    }
    wrapped.append(text.substr(0, cut));
    wrapped.push_back('\n');
    text.remove_prefix(cut + skip);
  }
  return wrapped;
}

engine::Routine Util::WaitForFrames(int waitFrames) {
  if (waitFrames <= 0) return {};
  return EndOfFrames(waitFrames);
}

// The clock is checked once per frame, so the wait can overrun by up to a frame; for zero or less
// the loop awaits nothing.
engine::Routine Util::WaitForSecondsRealTime(float waitSeconds) {
  const float start = engine::Time::RealtimeSinceStartup();
  while (engine::Time::RealtimeSinceStartup() - start < waitSeconds) co_await engine::NextFrame{};
}

}  // namespace game
