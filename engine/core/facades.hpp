/*
 * Free functions that forward to the subsystems of the engine that Engine::Current() returns,
 * among them the clock, settings, random numbers, input and layers. None of them keeps state or
 * caches a subsystem: the engine is looked up again on every call, so a current engine must exist
 * before they run. Arguments pass through unchecked, which leaves ranges and null handling to the
 * callee. The two searches at the end do their own work: they walk the engine's object list,
 * filter it and ask each remaining object for a component type.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"

// Static access to the live engine, in the shape game code calls it.
namespace engine {

namespace Time {
inline float GameTime() { return Engine::Current().GetClock().Time(); }
inline float DeltaTime() { return Engine::Current().GetClock().DeltaTime(); }
inline float UnscaledTime() { return Engine::Current().GetClock().UnscaledTime(); }
inline float UnscaledDeltaTime() { return Engine::Current().GetClock().UnscaledDeltaTime(); }
inline float RealtimeSinceStartup() { return Engine::Current().GetClock().RealtimeSinceStartup(); }
inline float FixedTime() { return Engine::Current().GetClock().FixedTime(); }
inline float FixedDeltaTime() { return Engine::Current().GetClock().FixedDeltaTime(); }
inline void SetFixedDeltaTime(float seconds) { Engine::Current().GetClock().SetFixedDeltaTime(seconds); }
inline float TimeScale() { return Engine::Current().GetClock().TimeScale(); }
inline void SetTimeScale(float scale) { Engine::Current().GetClock().SetTimeScale(scale); }
inline float SmoothDeltaTime() { return Engine::Current().GetClock().SmoothDeltaTime(); }
// At 60 frames a second a signed 32-bit count would overflow after about 414 days, so keep the
// result in 64 bits.
inline std::int64_t FrameCount() { return Engine::Current().GetClock().FrameCount(); }
}  // namespace Time

namespace Settings {
inline void SetInt(std::string_view key, int value) { Engine::Current().GetSettings().SetInt(key, value); }
inline void SetFloat(std::string_view key, float value) { Engine::Current().GetSettings().SetFloat(key, value); }
inline void SetString(std::string_view key, std::string_view value) {
  Engine::Current().GetSettings().SetString(key, value);
}
inline int GetInt(std::string_view key, int defaultValue = 0) {
  return Engine::Current().GetSettings().GetInt(key, defaultValue);
}
inline float GetFloat(std::string_view key, float defaultValue = 0.0f) {
  return Engine::Current().GetSettings().GetFloat(key, defaultValue);
}
// Returns an owning string, so the result stays valid after the key is changed or deleted, and a
// temporary may serve as defaultValue.
inline std::string GetString(std::string_view key, std::string_view defaultValue = "") {
  return Engine::Current().GetSettings().GetString(key, defaultValue);
}
inline bool HasKey(std::string_view key) { return Engine::Current().GetSettings().HasKey(key); }
inline void DeleteKey(std::string_view key) { Engine::Current().GetSettings().DeleteKey(key); }
inline void Save() { Engine::Current().GetSettings().Save(); }
// The writes made while it lives are stored together (one transaction on disk).
class WriteGroup : public SettingsWriteGroup {
 public:
  // Binds to the settings of the engine current at construction, while each Set call looks the
  // engine up again, so the group covers those writes only while that engine stays current. Give
  // it a named local variable: an unnamed temporary ends with its own statement, before the writes
  // that follow.
  WriteGroup() : SettingsWriteGroup(Engine::Current().GetSettings()) {}
};
}  // namespace Settings

namespace Random {
// An integer in [minInclusive, maxExclusive).
inline int Range(int minInclusive, int maxExclusive) {
  // The argument types pick the overload: Range(0, 3) lands here and can give 0, 1 or 2, while
  // Range(0.0f, 3.0f) takes the float version and can reach 3. A mixed call such as Range(0, 1.5f)
  // is ambiguous and does not compile.
  return Engine::Current().GetRandom().Range(minInclusive, maxExclusive);
}
// A float in [minInclusive, maxInclusive].
inline float Range(float minInclusive, float maxInclusive) {
  return Engine::Current().GetRandom().Range(minInclusive, maxInclusive);
}
inline float Value() { return Engine::Current().GetRandom().Value(); }
}  // namespace Random

namespace Input {
inline bool GetKey(KeyCode key) { return Engine::Current().GetInput().GetKey(key); }
inline bool GetKeyDown(KeyCode key) { return Engine::Current().GetInput().GetKeyDown(key); }
inline bool GetKeyUp(KeyCode key) { return Engine::Current().GetInput().GetKeyUp(key); }
inline bool GetMouseButton(int button) { return Engine::Current().GetInput().GetMouseButton(button); }
inline bool GetMouseButtonDown(int button) { return Engine::Current().GetInput().GetMouseButtonDown(button); }
inline bool GetMouseButtonUp(int button) { return Engine::Current().GetInput().GetMouseButtonUp(button); }
inline Vector3 MousePosition() { return Engine::Current().GetInput().MousePosition(); }
inline float PointerAxisX() { return Engine::Current().GetInput().PointerAxisX(); }
inline float PointerAxisY() { return Engine::Current().GetInput().PointerAxisY(); }
inline int TouchCount() { return Engine::Current().GetInput().TouchCount(); }
inline Touch GetTouch(int index) { return Engine::Current().GetInput().GetTouch(index); }
inline Vector3 Acceleration() { return Engine::Current().GetInput().Acceleration(); }
inline bool MultiTouchEnabled() { return Engine::Current().GetInput().MultiTouchEnabled(); }
inline void SetMultiTouchEnabled(bool enabled) { Engine::Current().GetInput().SetMultiTouchEnabled(enabled); }
}  // namespace Input

namespace Screen {
// Screen size comes from the input object, the same source as MousePosition.
inline int Width() { return Engine::Current().GetInput().ScreenWidth(); }
inline int Height() { return Engine::Current().GetInput().ScreenHeight(); }
}  // namespace Screen

namespace LayerMask {
inline int NameToLayer(std::string_view name) { return Engine::Current().GetLayers().NameToLayer(name); }
inline const std::string& LayerToName(int layer) { return Engine::Current().GetLayers().LayerToName(layer); }
inline int GetMask(std::initializer_list<std::string_view> names) { return Engine::Current().GetLayers().GetMask(names); }
}  // namespace LayerMask

namespace Application {
// Handed out by reference, like the strings below: copy it if it must outlive the engine.
inline const ApplicationPaths& Paths() { return Engine::Current().GetPaths(); }
inline bool IsBatchMode() { return Engine::Current().IsBatchMode(); }
// Whether the program runs inside the editor; false for the player and tests unless asked.
inline bool IsEditor() { return Engine::Current().IsEditor(); }
inline bool IsPlaying() { return Engine::Current().IsPlaying(); }
inline const std::string& Version() { return Engine::Current().Version(); }
inline const std::string& ProductName() { return Engine::Current().ProductName(); }
inline const std::string& Identifier() { return Engine::Current().PackageIdentifier(); }
}  // namespace Application

namespace AudioListener {
// The global volume that scales every voice.
inline float Volume() { return Engine::Current().AudioVolume(); }
inline void SetVolume(float volume) { Engine::Current().SetAudioVolume(volume); }
}  // namespace AudioListener

// Objects.
inline GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return Engine::Current().Instantiate(path, position, rotation, parent);
}
inline GameObject* Instantiate(std::string_view path, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(path, parent);
}
// Takes the source object by reference, so a caller holding a pointer must rule out null before
// dereferencing it.
inline GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return Engine::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(Object* object, float delay = 0.0f) { Engine::Current().Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
inline void DontDestroyOnLoad(Object* object) { Engine::Current().DontDestroyOnLoad(object); }

// The first live component of type T in the loaded scenes (active objects only unless asked).
// A scene search: cache the result, never call it per frame.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  // Stops at the first match in the order of the engine's object list; parent and child links play
  // no part in that order here.
  for (const auto& object : Engine::Current().Objects()) {
    // The null test comes first because the later tests dereference the entry. An object waiting
    // for destruction is skipped even with includeInactive set.
    if (!object || object->IsDestroyRequested() || (!includeInactive && !object->ActiveInHierarchy())) continue;
    if (T* found = object->template GetComponent<T>()) return found;
  }
  return nullptr;
}

// Gathers every match under the same filters as FindObjectOfType, or returns an empty vector. An
// active object with two matching components and an inactive one with a single match give 2
// results by default and 3 with includeInactive. The pointers do not own their components, so do
// not keep them past the objects' destruction.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (const auto& object : Engine::Current().Objects()) {
    if (!object || object->IsDestroyRequested() || (!includeInactive && !object->ActiveInHierarchy())) continue;
    for (T* each : object->template GetComponents<T>()) found.push_back(each);
  }
  return found;
}

}  // namespace engine
