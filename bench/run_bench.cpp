// Whole runs of the game on its own code, headless: simulation speed of a level, frame cost as
// the traffic grows, heap allocations per frame once the run is under way, and the peak memory
// of a level.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

#include "app/lane_driver.hpp"
#include "bench/run_bench_support.hpp"
#include "content/scenes/lane_world_scene.hpp"
#include "engine/core/log.hpp"

// --- heap accounting -------------------------------------------------------------------------
// Every allocation of the executable goes through these replacements: they count the
// allocations made while counting is on, and keep the live heap size and its peak.

// A counted allocation. Kept out of line with a plain name, so that a debugger can stop here and
// show the caller ("break RunBenchCountedAllocation", then "bt" at each stop, running
// overtake_bench --benchmark_filter=Run/AllocationsPerFrame).
extern "C" [[gnu::noinline]] void RunBenchCountedAllocation(std::size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> countedAllocations{0};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void* Allocate(std::size_t size, std::size_t alignment) {
  if (counting.load(std::memory_order_relaxed)) RunBenchCountedAllocation(size);
  if (size == 0) size = 1;
  void* memory = alignment > alignof(std::max_align_t)
                     ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                     : std::malloc(size);
  if (!memory) throw std::bad_alloc();
  const auto usable = static_cast<long long>(malloc_usable_size(memory));
  const long long now = liveBytes.fetch_add(usable, std::memory_order_relaxed) + usable;
  long long peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return memory;
}

void Release(void* memory) noexcept {
  if (!memory) return;
  liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
  std::free(memory);
}

// Heap allocations of `work`.
template <typename Work>
long long CountAllocations(Work&& work) {
  const long long before = countedAllocations.load();
  counting = true;
  work();
  counting = false;
  return countedAllocations.load() - before;
}

double MaxRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

constexpr double kMegabyte = 1024.0 * 1024.0;
}  // namespace

extern "C" void RunBenchCountedAllocation(std::size_t size) {
  countedAllocations.fetch_add(1, std::memory_order_relaxed);
  asm volatile("" : : "r"(size) : "memory");
}

namespace bench_heap {
long long CountedAllocations() { return countedAllocations.load(); }
void SetCounting(bool on) { counting = on; }
}  // namespace bench_heap

// The replacement pair allocates with malloc and frees with free; GCC cannot see that the two
// belong together once they are inlined into callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }

namespace {

using run_bench::BenchRun;
using run_bench::ThreadCpuSeconds;
using run_bench::RunOptions;

// A safety limit: a level that neither completes nor ends within it counts as a stalled run.
constexpr float kRunLimitSeconds = 900.0f;
// Game seconds a run is driven before its frames are measured: the start-up timeline (the run
// starts 3.5 s in) is over, the bike is at speed and traffic and coins are out. A level 10 run
// lasts about 49 game seconds.
constexpr float kWarmSeconds = 10.0f;
// Continues a whole run may take after crashes on its last life, so that a level is played to
// its end.
constexpr int kRunContinues = 20;

// Switches the log echo off for the measurement and back on after it.
class QuietLog {
 public:
  QuietLog() { engine::Log::Instance().SetEcho(false); }
  ~QuietLog() { engine::Log::Instance().SetEcho(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

// A run driven past its start, replaced by a fresh one (next starting value) when it ends.
class WarmRun {
 public:
  // `timeDriver`: each run times its driver's decisions once warm (`BenchRun::DriverSeconds`).
  explicit WarmRun(int trafficScale, bool timeDriver = false) : trafficScale_(trafficScale), timeDriver_(timeDriver) {
    Renew();
  }
  BenchRun& Run() { return *run_; }
  // Replaces an ended run; true when it did (the caller keeps that out of its measurement).
  bool RenewIfEnded() {
    if (!run_->Ended()) return false;
    Renew();
    return true;
  }
  [[nodiscard]] int Runs() const { return runs_; }

 private:
  void Renew() {
    run_.reset();
    ++runs_;
    run_ = std::make_unique<BenchRun>(
        RunOptions{.level = 10, .trafficScale = trafficScale_, .randomSeed = static_cast<std::uint64_t>(runs_)});
    run_->Play(kWarmSeconds);
    run_->TimeDriver(timeDriver_);
  }
  int trafficScale_;
  bool timeDriver_;
  int runs_ = 0;
  std::unique_ptr<BenchRun> run_;
};

// The memory of a whole level 10 run, engine and content included: the peak of the live heap
// above what was live before the engine was made, and the process's peak resident set.
void BM_RunPeakMemoryLevel10(benchmark::State& state) {
  const QuietLog quiet;
  double heapPeak = 0.0;
  double rssBefore = 0.0;
  double rssAfter = 0.0;
  for (auto _ : state) {
    rssBefore = MaxRssMegabytes();
    const long long base = liveBytes.load();
    peakBytes = base;
    {
      BenchRun run(RunOptions{.level = 10, .continues = kRunContinues});
      run.Play(kRunLimitSeconds);
      benchmark::DoNotOptimize(run.Frames());
    }
    heapPeak = static_cast<double>(peakBytes.load() - base) / kMegabyte;
    rssAfter = MaxRssMegabytes();
  }
  state.counters["peak_heap_mb"] = heapPeak;
  state.counters["max_rss_mb"] = rssAfter;
  state.counters["max_rss_growth_mb"] = rssAfter - rssBefore;
}
BENCHMARK(BM_RunPeakMemoryLevel10)->Name("Run/PeakMemoryLevel10")->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole level 10 run per iteration (random seeds 1, 2, ...), from the scene load to level
// completed (or game over once the continues are used up), crashes on the last life continued.
// The game's frames are timed; the engine, content and scene set-up before them (`load_ms`) and
// the automatic driver's decisions (`driver_share`, of the frames' time with them) are reported
// apart.
void BM_RunWholeLevel10(benchmark::State& state) {
  const QuietLog quiet;
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  double loadSeconds = 0.0;
  double driverSeconds = 0.0;
  long long frames = 0;
  int completed = 0;
  int livesLost = 0;
  int releases = 0;
  int coins = 0;
  int continues = 0;
  double distance = 0.0;
  std::uint64_t randomSeed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    const double load = ThreadCpuSeconds();
    auto run = std::make_unique<BenchRun>(
        RunOptions{.level = 10, .randomSeed = randomSeed++, .continues = kRunContinues});
    loadSeconds += ThreadCpuSeconds() - load;
    run->TimeDriver(true);
    state.ResumeTiming();
    const double start = ThreadCpuSeconds();
    run->Play(kRunLimitSeconds);
    cpuSeconds += ThreadCpuSeconds() - start - run->DriverSeconds();
    driverSeconds += run->DriverSeconds();
    state.PauseTiming();
    gameSeconds += run->GameSeconds();
    frames += run->Frames();
    completed += run->Completed() ? 1 : 0;
    livesLost += run->LivesLost();
    releases += run->Releases();
    coins += BenchRun::CoinsPicked();
    continues += run->Continues();
    distance += BenchRun::Distance();
    run.reset();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["sim_seconds_per_cpu_second"] = gameSeconds / cpuSeconds;
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["load_ms"] = loadSeconds * 1000.0 / runs;
  state.counters["driver_share"] = driverSeconds / (cpuSeconds + driverSeconds);
  state.counters["game_seconds"] = gameSeconds / runs;
  state.counters["completed"] = completed / runs;
  state.counters["lives_lost"] = livesLost / runs;
  state.counters["releases"] = releases / runs;
  state.counters["coins"] = coins / runs;
  state.counters["continues"] = continues / runs;
  state.counters["distance"] = distance / runs;
}
BENCHMARK(BM_RunWholeLevel10)->Name("Run/WholeLevel10")->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame per iteration of a level 10 run under way, with the level's traffic limits times
// the argument. An ended run is replaced outside the timing. `driver_us` is the part of each
// frame the automatic driver takes (the frame includes it).
void BM_RunFrameCostByTraffic(benchmark::State& state) {
  const QuietLog quiet;
  const int scale = static_cast<int>(state.range(0));
  WarmRun warm(scale, /*timeDriver=*/true);
  long long carFrames = 0;
  double driverSeconds = 0.0;
  for (auto _ : state) {
    BenchRun& run = warm.Run();
    const double driverBefore = run.DriverSeconds();
    run.Frame();
    driverSeconds += run.DriverSeconds() - driverBefore;
    carFrames += BenchRun::CarsOnRoad();
    if (warm.Run().Ended()) {
      state.PauseTiming();
      warm.RenewIfEnded();
      state.ResumeTiming();
    }
  }
  const double carsOnRoad = static_cast<double>(carFrames) / static_cast<double>(state.iterations());
  state.counters["cars_on_road"] = carsOnRoad;
  // The automatic driver's share of each frame, so the game's own frame cost can be read apart.
  state.counters["driver_us"] = driverSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["runs"] = warm.Runs();
  // The complexity is fitted against the cars actually on the road, which the road's rules cap
  // below the scaled limits.
  state.counters["traffic_scale"] = scale;
  state.SetComplexityN(std::max<std::int64_t>(1, std::llround(carsOnRoad)));
}
BENCHMARK(BM_RunFrameCostByTraffic)
    ->Name("Run/FrameCostByTraffic")
    ->Unit(benchmark::kMicrosecond)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Complexity();

// Heap allocations per frame of a level 10 run under way; counted frames are one per
// iteration, and replacing an ended run is not counted.
void BM_RunAllocationsPerFrame(benchmark::State& state) {
  const QuietLog quiet;
  WarmRun warm(1);
  long long allocations = 0;
  for (auto _ : state) {
    allocations += CountAllocations([&] { warm.Run().Frame(); });
    if (warm.Run().Ended()) {
      state.PauseTiming();
      warm.RenewIfEnded();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["runs"] = warm.Runs();
}
BENCHMARK(BM_RunAllocationsPerFrame)->Name("Run/AllocationsPerFrame")->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The lane-block world: 120 s of the automatic player per iteration (steering toward clear
// lanes and shooting), timed from the scene's start; heap allocations are counted once the
// first 30 s (the first road, the pools filled, the bike up to speed) are behind.
void BM_LaneWorldRun(benchmark::State& state) {
  const QuietLog quiet;
  constexpr float kSeconds = 120.0f;
  constexpr float kWarmUp = 30.0f;
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  long long countedFrames = 0;
  long long allocations = 0;
  std::uint64_t randomSeed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    run_bench::ResetRunStatics();
    engine::EngineOptions engineOptions;
    engineOptions.settings = std::make_unique<engine::MemorySettingsStore>();
    engineOptions.randomSeed = randomSeed++;
    auto host = std::make_unique<engine::Engine>(std::move(engineOptions));
    game::Layers::ApplyProjectLayerTable(host->GetLayers());
    content::RegisterLaneWorldScene(*host);
    state.ResumeTiming();
    const double start = ThreadCpuSeconds();
    host->Start(content::kLaneWorldScene);
    app::LaneDriver driver(app::InputMode::Auto, app::SteerMode::Buttons);
    driver.Attach();
    while (host->GetClock().Time() < kSeconds) {
      const auto frame = [&] {
        driver.Act();
        host->Step(run_bench::kFrameSeconds);
        driver.Observe();
      };
      if (host->GetClock().Time() < kWarmUp) {
        frame();
      } else {
        allocations += CountAllocations(frame);
        ++countedFrames;
      }
    }
    cpuSeconds += ThreadCpuSeconds() - start;
    gameSeconds += host->GetClock().Time();
    state.PauseTiming();
    host->Quit();
    host.reset();
    run_bench::ResetRunStatics();
    state.ResumeTiming();
  }
  state.counters["sim_seconds_per_cpu_second"] = gameSeconds / cpuSeconds;
  state.counters["allocs_per_frame"] = countedFrames > 0 ? static_cast<double>(allocations) / countedFrames : 0.0;
  state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaneWorldRun)->Name("LaneWorld/Run")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
