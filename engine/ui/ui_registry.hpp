#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Canvas;
class EventSystem;

// The engine's list of enabled canvases and event dispatchers, so that a hit test never
// searches the scene. Internal to engine/ui.
class UiRegistry final : public EngineModule {
 public:
  explicit UiRegistry(Engine&) {}

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void Add(EventSystem& system);
  void Remove(EventSystem& system);

  // Enabled canvases in drawing order: by sorting order, then in the order they were enabled.
  [[nodiscard]] const std::vector<Ref<Canvas>>& Canvases();
  [[nodiscard]] EventSystem* Current();

 private:
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<EventSystem>> systems_;
  bool sorted_ = true;
};

}  // namespace engine
