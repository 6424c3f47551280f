/*
 * Reuses a fixed pool of pickups across the terrain blocks. InitPowerUpInstances fills the pool
 * with parked, switched-off copies. A placed block gets its pickups three frames later through
 * SpawnPowerUps, which moves them from unusedPowerUps to usedPowerUps under the block's id.
 * OnElementDisabled moves them back, so a pickup is in one of the two lists at a time.
 */
#include "src/run/powerups/power_ups_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/physics/rigidbody.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/powerups/power_up.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_obstacle_manager.hpp"

namespace game {

namespace {

constexpr engine::Vector3 kParkedPosition{0.0f, -100.0f, 0.0f};
constexpr int kCandidateDraws = 3;
// A refused candidate is followed by this many more draws, none of them kept.
constexpr int kRefusedDraws = 2;
// A lane already taken is followed by this many more lane draws, none of them kept.
constexpr int kTakenLaneDraws = 3;
// Pickups take a lane's first waypoint.
constexpr int kPickupWaypoint = 0;

}  // namespace

engine::Ref<PowerUpsManager> PowerUpsManager::instance_;

PowerUpsManager* PowerUpsManager::Instance() { return CachedInstance(instance_); }

void PowerUpsManager::InitPowerUpInstances() {
  engine::GameObject* parent = engine::GameObject::Create("PowerUpsInstances", &GetTransform());
  powerUpsInstancesParent = parent;
  for (const engine::Ref<PowerUp>& type : powerUpTypes) {
    const PowerUp* original = type.Get();
    if (!original) continue;
    // Each template gets its own copies, so 4 templates with a count of 3 put up to 12 pickups in
    // the pool, and frequent draws of one kind can use up only its own copies.
    for (int j = 0; j < powerUpInstancesCount; ++j) {
      engine::GameObject* copy = engine::Instantiate(original->GetGameObject(), kParkedPosition,
                                                     engine::Quaternion::Identity(), &parent->GetTransform());
      if (!copy) break;  // not made from a template (logged): no copies of it
      copy->SetName(original->GetGameObject().Name() + "_" + std::to_string(j));
      PowerUp* pickup = copy->GetComponent<PowerUp>();
      if (!pickup) continue;
      pickup->SetIsActive(false);
      unusedPowerUps.emplace_back(pickup);
    }
  }
}

void PowerUpsManager::OnElementPlaced(TerrainElement& block) {
  // The routine holds a reference instead of the block itself, so a block destroyed during the
  // three frames is noticed after the wait and skipped.
  StartRoutine(SpawnAfterThreeFrames(engine::Ref<TerrainElement>(&block)));
}

engine::Routine PowerUpsManager::SpawnAfterThreeFrames(engine::Ref<TerrainElement> block) {
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  if (TerrainElement* element = block.Get()) SpawnPowerUps(*element);
}

void PowerUpsManager::OnElementDisabled(TerrainElement& block) {
  const auto entry = usedPowerUps.find(block.Id());
  // A block may have no entry, for instance when its spawn was held back by the time offers.
  if (entry == usedPowerUps.end()) return;
  // Back in the pool switched off, so a returned pickup no longer lies on the road; empty slots
  // are not pickups.
  for (const engine::Ref<PowerUp>& each : entry->second)
    if (PowerUp* pickup = each.Get()) {
      pickup->SetIsActive(false);
      unusedPowerUps.emplace_back(pickup);
    }
  usedPowerUps.erase(entry);
  // Frees only the pickup spots: a taken position {2, 0} goes, while {2, 3} stays for whoever
  // recorded it.
  std::erase_if(block.usedPositions, [](const std::pair<int, int>& taken) { return taken.second == kPickupWaypoint; });
}

PowerUp* PowerUpsManager::GetRandomPowerUp() {
  const int skipped = TerrainObstacleManager::SlotsBetweenObstacles(numOfPowerUpsPerTerrainBlock);
  // The counter advances per call, and SpawnPowerUps calls once per slot. With a gap of 2, two
  // calls return null and the third draws a candidate and resets the counter.
  if (numOfBlockPassedSinceLastPowerUpSpawn < skipped) {
    ++numOfBlockPassedSinceLastPowerUpSpawn;
    return nullptr;
  }
  numOfBlockPassedSinceLastPowerUpSpawn = 0;
  // The first live candidate is returned at once; further draws happen only when a reference is
  // dead. The pickup stays in the pool here, and the caller removes it once it is really placed.
  for (int draw = 0; draw < kCandidateDraws; ++draw) {
    if (unusedPowerUps.empty()) break;
    const int index = engine::Random::Range(0, static_cast<int>(unusedPowerUps.size()));
    if (PowerUp* pickup = unusedPowerUps[static_cast<std::size_t>(index)].Get()) return pickup;
  }
  return nullptr;
}

// An upgraded kind may be placed any number of times, another kind only while its count is zero.
// OnElementDisabled does not lower that count.
bool PowerUpsManager::Placeable(const PowerUp& candidate) const {
  const UpgradesController* upgrades = UpgradesController::Instance();
  if (upgrades && upgrades->IsUpgraded(candidate.type)) return true;
  const auto placed = spawnedPowerUpTypeAmount.find(candidate.type);
  return placed == spawnedPowerUpTypeAmount.end() || placed->second == 0;
}

void PowerUpsManager::SpawnPowerUps(TerrainElement& block) {
  // The lower bound of 0 matters because a negative count converted to size_t would request a huge
  // vector.
  std::vector<engine::Ref<PowerUp>> slots(static_cast<std::size_t>(std::max(powerUpsPerBlock, 0)));
  // With a starting value of 3, the first three blocks get only empty slots. They bypass
  // GetRandomPowerUp, so the gap counter does not move.
  if (numOfEmptySegmentsFromTheBeggining > 0) {
    --numOfEmptySegmentsFromTheBeggining;
    usedPowerUps[block.Id()] = std::move(slots);
    return;
  }
  const TimeOffersController* offers = TimeOffersController::Instance();
  // Returns without storing an entry, and the block is not tried again from here.
  if (offers && offers->WaitForTimeOffers()) return;
  const int lanes = static_cast<int>(block.waypoints.size());
  for (engine::Ref<PowerUp>& slot : slots) {
    PowerUp* pickup = GetRandomPowerUp();
    if (pickup && !Placeable(*pickup)) {
      // The accepted draw has just reset the gap counter, so these calls move it on. With a gap of
      // 5 it goes from 0 to 2, leaving three empty calls before the next candidate.
      for (int draw = 0; draw < kRefusedDraws; ++draw) (void)GetRandomPowerUp();
      break;
    }
    if (!pickup) continue;
    if (lanes == 0) {
      if (!lanesReported_)
        engine::Debug::LogError("PowerUpsManager: block " + block.GetGameObject().Name() + " has no traffic lanes; no pickups");
      // One flag serves both lane errors, so whichever is logged first silences the other as well.
      lanesReported_ = true;
      break;
    }
    const int lane = engine::Random::Range(0, lanes);
    const std::pair<int, int> spot{lane, kPickupWaypoint};
    if (std::find(block.usedPositions.begin(), block.usedPositions.end(), spot) != block.usedPositions.end()) {
      for (int draw = 0; draw < kTakenLaneDraws; ++draw) (void)engine::Random::Range(0, lanes);
      // Ends the whole block, not just this slot. The pickup was not yet taken from the pool, so
      // nothing has to be returned.
      break;
    }
    const LaneWaypoints& points = block.waypoints[static_cast<std::size_t>(lane)];
    // The count is tested before indexing; the second waypoint is needed for the direction as well
    // as the first for the position.
    const engine::GameObject* first = points.Count() >= 2 ? points[0].Get() : nullptr;
    const engine::GameObject* second = points.Count() >= 2 ? points[1].Get() : nullptr;
    if (!first || !second) {
      if (!lanesReported_)
        engine::Debug::LogError("PowerUpsManager: lane " + std::to_string(lane) + " of block " + block.GetGameObject().Name() +
                                " has fewer than two waypoints; no pickup there");
      lanesReported_ = true;
      continue;
    }
    // Recorded before the next slot is handled, so two pickups of one block cannot share a lane's
    // first waypoint.
    block.usedPositions.push_back(spot);
    engine::Transform& placement = pickup->GetTransform();
    placement.SetPosition(engine::Vector3::Zero());
    placement.SetRotation(engine::Quaternion::Identity());
    if (engine::Rigidbody* body = pickup->GetGameObject().GetComponent<engine::Rigidbody>()) {
      // A reused pickup could still carry motion from its last use, so both velocities are cleared
      // before it is placed.
      body->velocity = engine::Vector3::Zero();
      body->angularVelocity = engine::Vector3::Zero();
      body->isKinematic = false;
    }
    // Removes by identity and not by index, because GetRandomPowerUp returns only the pointer.
    // From here the slot holds the pickup.
    std::erase_if(unusedPowerUps, [pickup](const engine::Ref<PowerUp>& each) { return each.Get() == pickup; });
    slot = pickup;
    const engine::Vector3 start = first->GetTransform().Position();
    // Faces along the lane: waypoints at z = 10 and z = 30 give the direction (0, 0, 20), so the
    // pickup looks toward +z.
    placement.SetRotation(engine::Quaternion::LookRotation(second->GetTransform().Position() - start, engine::Vector3::Up()));
    placement.SetPosition(start);
    pickup->SetIsActive(true);
    // SetIsActive does nothing when the stored state is already true, while this call sets the
    // flags of the whole tree in either case.
    LevelElement::SetActiveBelow(pickup->GetGameObject(), true);
    ++spawnedPowerUpTypeAmount[pickup->type];
  }
  // The loop's early exits also arrive here, so pickups placed before a break are still found when
  // the block is disabled.
  usedPowerUps[block.Id()] = std::move(slots);
}

void PowerUpsManager::RegisterPowerUpPickAction(PowerUp& powerUp) {
  PowerUpPicked.Raise(powerUp);
  // Handlers have run by now, with the object still active. Only the object's flag changes:
  // IsActive stays true and the pickup keeps its slot until OnElementDisabled returns it to the
  // pool.
  powerUp.GetGameObject().SetActive(false);
}

void PowerUpsManager::RotateToNormal(engine::Vector3 normal, engine::Transform& objectTransform) const {
  // The turn is measured from this manager's own up direction, so a normal equal to it gives no
  // rotation.
  objectTransform.SetLocalRotation(engine::Quaternion::FromToRotation(GetTransform().Up(), normal));
}

}  // namespace game
