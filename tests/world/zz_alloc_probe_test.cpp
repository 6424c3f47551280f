/*
 * Counts heap allocations while traffic runs, by replacing the global operator new and counting
 * only while a flag is set. The test warms up a road with a player, traffic and police, then
 * counts over steady frames, a first placing of cars and three repeats. No limit is asserted on
 * the counts.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include "src/world/coin.hpp"
#include "src/world/coins_spawner.hpp"
#include "world/world_fixture.hpp"

// Atomic, because the replaced operators serve every thread of the program.
static std::atomic<long> gAllocs{0};
static std::atomic<bool> gCount{false};
// Replaces allocation for the whole test binary, so outside the counted stretches it must act as a
// plain pass-through. A request for zero bytes asks malloc for one, since malloc(0) may return
// null.
void* operator new(std::size_t n) {
  if (gCount) ++gAllocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory now comes from malloc, so both the plain and the sized delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
class AllocProbe : public world_testing::WorldFixture {};
TEST_F(AllocProbe, SteadyFrames) {
  MakeIdleStreaming();
  auto chain = MakeChain(12);
  game::Values::level.SetValue(5);
  game::PlayerVehicleController* player = MakeStillPlayerWithBody(chain[0]);
  auto* traffic = MakeTraffic({CarPath(0), CarPath(1)}, 8);
  Step();
  for (int k = 0; k < 6; ++k) traffic->HandleTrackAdd(*chain[k]);
  engine::GameObject* pieceObj = content::BuildTrackPiece("XPolice", {100.0f, 0.0f});
  pieceObj->GetTransform().SetPosition({0, 0, 300});
  auto* piece = pieceObj->GetComponent<game::TrackElement>();
  content::AttachPoliceCar(*piece);
  piece->police = true;
  // Switched off and on again so that activation runs with the police flag already set.
  game::SetActiveWithChildren(*pieceObj, false);
  game::SetActiveWithChildren(*pieceObj, true);
  ASSERT_NE(game::Police::instance.Get(), nullptr);
  player->GetTransform().SetPosition({0, 0, 250});
  // Warm-up frames keep first-use allocations out of the count.
  Step(120);
  gAllocs = 0;
  gCount = true;
  for (int i = 0; i < 200; ++i) { player->GetTransform().SetPosition({0, 0, 250.0f + i * 0.5f}); Step(); }
  gCount = false;
  traffic->HandleEventStartGame();
  for (auto* p : chain) p->enemiesSpawned = false;
  player->currentElement = nullptr;
  gAllocs = 0; gCount = true;
  for (int k = 6; k < 10; ++k) traffic->HandleTrackAdd(*chain[k]);
  traffic->HandleEventTrackRemove(*chain[7]);
  Step(5);
  gCount = false;
  std::printf("allocations placing: %ld\n", gAllocs.load());
  for (int round = 0; round < 3; ++round) {
    // Clears the road outside the counted stretch, so that placing can happen again on the same
    // pieces.
    for (auto* p : chain) { p->enemiesSpawned = false; traffic->HandleEventTrackRemove(*p); }
    Step(2);
    gAllocs = 0; gCount = true;
    for (int k = 6; k < 10; ++k) traffic->HandleTrackAdd(*chain[k]);
    traffic->HandleEventTrackRemove(*chain[7]);
    Step(5);
    // Counting stops before the print, because CarsOnRoad builds a vector of its own.
    gCount = false;
    std::printf("round %d allocations placing again: %ld (on road %zu)\n", round, gAllocs.load(), CarsOnRoad(*traffic).size());
  }
  std::printf("allocations over 200 frames: %ld, cars on road %zu\n", gAllocs.load(), CarsOnRoad(*traffic).size());
}
}
