// The touch dispatch of the world-space GUI: fingers held and moving over a grid of buttons.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/heap_counter.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/touchui/button.hpp"
#include "src/touchui/drag_observer.hpp"
#include "tests/support/game_statics.hpp"

namespace {

constexpr int kGrid = 8;  // 8 x 8 buttons
constexpr float kFrameSeconds = 1.0f / 60.0f;

// An 800 x 600 screen seen by an orthographic camera of size 3 (100 pixels per world unit),
// 64 hold buttons 1 x 0.7 units apart, and `fingers` fingers down on the diagonal buttons.
class TouchScene {
 public:
  explicit TouchScene(int fingers) : fingers_(fingers) {
    testing_support::ResetGameStatics();
    engine::EngineOptions options;
    options.settings = std::make_unique<engine::MemorySettingsStore>();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    engine::Engine& host = *engine_;
    game::Layers::ApplyProjectLayerTable(host.GetLayers());
    host.GetInput().SetScreenSize(800, 600);
    engine::GameObject* cameraObject = engine::GameObject::Create("GUICamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.0f;
    engine::GameObject::Create("DragObserver")->AddComponent<game::DragObserver>()->Cam = camera;
    for (int row = 0; row < kGrid; ++row)
      for (int col = 0; col < kGrid; ++col) {
        engine::Engine::Construction construction(host);
        engine::GameObject* button = engine::GameObject::Create("Button");
        button->GetTransform().SetPosition({X(col), Y(row), 0});
        button->GetTransform().SetLocalScale({0.9f, 0.6f, 1});
        button->AddComponent<engine::BoxCollider>();
        button->AddComponent<engine::Sprite>();
        button->AddComponent<game::ObserverCollider>();
        button->AddComponent<game::Button>()->buttonActionType = game::ButtonActionType::Hold;
      }
    host.Step(kFrameSeconds);
    for (int finger = 0; finger < fingers_; ++finger) host.GetInput().PressFinger(finger, Screen(finger, 0.0f));
    host.Step(kFrameSeconds);
  }
  ~TouchScene() {
    engine_->Quit();
    engine_.reset();
    testing_support::ResetGameStatics();
  }

  // One frame: every finger moves a pixel back or forth on its button.
  void Frame() {
    const float nudge = (frame_++ % 2) != 0 ? 1.0f : 0.0f;
    for (int finger = 0; finger < fingers_; ++finger) engine_->GetInput().MoveFinger(finger, Screen(finger, nudge));
    engine_->Step(kFrameSeconds);
  }

 private:
  static float X(int col) { return -3.5f + static_cast<float>(col); }
  static float Y(int row) { return -2.8f + static_cast<float>(row) * 0.7f; }
  static engine::Vector2 Screen(int finger, float nudge) {
    return {400.0f + 100.0f * X(finger % kGrid) + nudge, 300.0f + 100.0f * Y(finger % kGrid)};
  }

  std::unique_ptr<engine::Engine> engine_;
  int fingers_;
  long long frame_ = 0;
};

// Eight fingers held over 64 buttons, moving every frame; per touch and per frame, with the heap
// allocations of the measured frames (after the first frame of the presses).
void BM_TouchDispatch(benchmark::State& state) {
  engine::Log::Instance().SetEcho(false);
  const int fingers = static_cast<int>(state.range(0));
  TouchScene scene(fingers);
  scene.Frame();
  long long allocations = 0;
  long long frames = 0;
  double nanoseconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    allocations += bench_heap::CountAllocations([&] { scene.Frame(); });
    nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  engine::Log::Instance().SetEcho(true);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["ns_per_touch"] = nanoseconds / (static_cast<double>(frames) * fingers);
}
BENCHMARK(BM_TouchDispatch)->Name("Touch/Dispatch")->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
