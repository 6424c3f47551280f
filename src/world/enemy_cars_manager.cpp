/*
 * Builds all traffic cars up front and then cycles them between the road and the pool. Awake
 * subscribes to the track, the run and the power-ups and creates the copies; Start subscribes
 * again for sources that were late. Each added track piece leads to SpawnEnemies, which picks a
 * target piece, takes cars by type and starts them with Init. Every return to the pool goes
 * through DisableVehicle, which updates the shared lists and then tells the listeners. The
 * counters for notifications, cars and car types carry over from piece to piece, while the row
 * counters and lanes start afresh.
 */
#include "src/world/enemy_cars_manager.hpp"

#include <algorithm>

#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace game {

using engine::Ref;
using engine::Vector3;
namespace Mathf = engine::Mathf;

engine::Ref<EnemyCarsManager> EnemyCarsManager::instance_;

namespace {
// Room in the lane list for a larger lane count set by the tuning after the pool was built.
constexpr std::size_t kLaneListCapacity = 16;

template <typename T>
bool Contains(const std::vector<Ref<T>>& list, const T& item) {
  // Compares ids, so entries need not be resolved to live objects.
  const engine::ObjectId id = item.Id();
  return std::any_of(list.begin(), list.end(), [id](const Ref<T>& entry) { return entry.Id() == id; });
}
}  // namespace

EnemyCarsManager::EnemyCarsManager() : enemiesOnTrack(Conf::enemyNumberSpawnOnTrack) {}

EnemyCarsManager* EnemyCarsManager::Instance() { return CachedInstance(instance_); }

void EnemyCarsManager::OnDestroy() {
  // Clears the static reference only while it still names this manager; an old manager destroyed
  // after a new one's Awake must not wipe the new one.
  if (instance_.Id() == Id()) instance_.Reset();
}

// --- creation ------------------------------------------------------------------------------

void EnemyCarsManager::Awake() {
  instance_ = this;
  // Level 10 gives 1, so the first piece stays empty; level 7 gives 0 and traffic starts at once.
  emptyElements = Values::level.Value() % 5 == 0 ? 1 : 0;
  listLanesToUse.clear();
  // A negative lane count is raised to 0 before the cast, which would otherwise turn it into a
  // huge size.
  listLanesToUse.reserve(std::max<std::size_t>(kLaneListCapacity, static_cast<std::size_t>(std::max(Conf::numberLanes, 0))));
  Subscribe();
  CreatePool();
}

void EnemyCarsManager::Start() {
  playerVehicle = PlayerVehicleController::Instance();
  // Sources that did not exist yet when the manager was created.
  Subscribe();
}

void EnemyCarsManager::Subscribe() {
  // The stored reference marks a source as subscribed, so the second call from Start adds only
  // what was missing and no handler runs twice for one event.
  if (!track_) {
    if (TrackManager* track = TrackManager::Instance()) {
      track_ = track;
      track->eventTrackAdd.Add(this, [this](TrackElement& piece) { HandleTrackAdd(piece); });
      track->eventTrackRemove.Add(this, [this](TrackElement& piece) { HandleEventTrackRemove(piece); });
    }
  }
  if (!gameplay_) {
    if (GameplayController* run = GameplayController::Instance()) {
      gameplay_ = run;
      run->eventStartGame.Add(this, [this] { HandleEventStartGame(); });
      run->eventEndGame.Add(this, [this](GameplayController::EndGameType type) { HandleEventEndGame(type); });
    }
  }
  if (!powerUps_) {
    if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) {
      powerUps_ = powerUps;
      powerUps->eventPowerUpPicked.Add(this,
                                       [this](UpgradesController::UpgradeType type) { HandleEventPowerUpPicked(type); });
    }
  }
}

Vector3 EnemyCarsManager::ParkingPoint() const {
  const int layer = Layers::EnemyCarLayer();
  Vector3 point;
  // Tries up to 64 points and keeps the first free one. If all are taken, the last point drawn is
  // returned anyway, so the loop always ends.
  for (int draw = 0; draw < kParkingDraws; ++draw) {
    point = {static_cast<float>(engine::Random::Range(kParkingMin, kParkingMaxX)),
             static_cast<float>(engine::Random::Range(kParkingMin, kParkingMaxYZ)),
             static_cast<float>(engine::Random::Range(kParkingMin, kParkingMaxYZ))};
    // A negative layer cannot be used as a shift count below, so the first point is accepted
    // without a check.
    if (layer < 0) break;
    // Trigger colliders must be included, because the cars' body colliders are triggers and would
    // otherwise not be found.
    if (!engine::Physics::CheckBox(point, kParkingHalfExtents, engine::Quaternion::Identity(), 1 << layer,
                                   engine::QueryTriggerInteraction::Collide))
      break;
  }
  return point;
}

void EnemyCarsManager::CreatePool() {
  engine::GameObject* parent = engine::GameObject::Create("VehicleInstances", &GetTransform());
  vehiclesParent = parent;
  if (prefsEnemyCars.empty()) engine::Debug::LogWarning("EnemyCarsManager: no car templates are set; no traffic");
  if (enemysInstancesCount.size() < prefsEnemyCars.size())
    engine::Debug::LogWarning("EnemyCarsManager: fewer copy counts than car templates; the missing counts are 0");

  // Counts the copies first so that the lists can be reserved once. With three templates and
  // counts {4, -1}, the total is 4: negative and missing counts are 0.
  std::size_t total = 0;
  for (std::size_t i = 0; i < prefsEnemyCars.size(); ++i)
    if (i < enemysInstancesCount.size()) total += static_cast<std::size_t>(std::max(enemysInstancesCount[i], 0));
  listEnemysUsed.reserve(total);
  listEnemysNotUsed.reserve(total);
  listEnemyVehiclesAll.reserve(total);
  enemiesAvailableOfType.reserve(prefsEnemyCars.size());

  for (std::size_t i = 0; i < prefsEnemyCars.size(); ++i) {
    // Added even for a type with no copies, so that the index here stays equal to the template
    // index and to the `group` of its cars.
    std::vector<Ref<EnemyCarControler>>& available = enemiesAvailableOfType.emplace_back();
    const int copies = i < enemysInstancesCount.size() ? std::max(enemysInstancesCount[i], 0) : 0;
    available.reserve(static_cast<std::size_t>(copies));
    for (int n = 0; n < copies; ++n) {
      engine::GameObject* copy = engine::Instantiate(prefsEnemyCars[i], ParkingPoint(), engine::Quaternion::Identity(),
                                                     &parent->GetTransform());
      if (!copy) break;  // logged by the engine: the template is missing
      EnemyCarControler* car = copy->GetComponent<EnemyCarControler>();
      // Further copies of the same template would lack the controller too, so this one is
      // destroyed and the type is given up; the other types go on.
      if (!car) {
        engine::Debug::LogError("EnemyCarsManager: template \"" + prefsEnemyCars[i] + "\" has no EnemyCarControler");
        engine::Destroy(copy);
        break;
      }
      copy->SetActive(false);
      // DisableVehicle uses this index to put the car back into the list of its own type.
      car->group = static_cast<int>(i);
      listEnemysNotUsed.emplace_back(copy);
      listEnemyVehiclesAll.emplace_back(car);
      available.emplace_back(car);
    }
  }
}

// --- queries -------------------------------------------------------------------------------

TrackElement* EnemyCarsManager::GetSpawnPlace() const {
  const PlayerVehicleController* player = playerVehicle.Get();
  TrackElement* piece = player ? player->currentElement.Get() : nullptr;
  // Stops early when the chain of pieces is shorter than three links; the result is then null, and
  // SpawnEnemies falls back to the piece just added.
  for (int link = 0; link < kSpawnPlaceLinks && piece; ++link) piece = piece->Next();
  return piece;
}

int EnemyCarsManager::CalculateEnemiesAmountOnTrackElement() const {
  // Integer division rounds the cut down: 9 cars become 5 above a speed of 140 (9 - 4) and 7 above
  // 110 (9 - 2).
  int n = Conf::enemyNumberSpawnOnTrack;
  if (Conf::maxSpeed > 140.0f) {
    n -= n / 2;
  } else if (Conf::maxSpeed > 110.0f) {
    n -= n / 4;
  }
  // The lower bound wins over a lower upper bound.
  return std::max(std::min(n, Conf::levelsMaxEnemiesOnTrack), kMinCarsPerPiece);
}

bool EnemyCarsManager::FirstLevelConditions() const { return Values::level.Value() == 1 && totalCount > 5; }

void EnemyCarsManager::PrepareLanes() {
  listLanesToUse.clear();
  for (int lane = 1; lane <= Conf::numberLanes; ++lane) listLanesToUse.push_back(lane);
}

int EnemyCarsManager::EveryNthTrack() {
  if (Conf::howManyTrackToSpawn >= 1) return Conf::howManyTrackToSpawn;
  if (!tuningWarningLogged_) {
    tuningWarningLogged_ = true;
    engine::Debug::LogWarning("EnemyCarsManager: Conf::howManyTrackToSpawn is below 1; every piece gets traffic");
  }
  return 1;
}

int EnemyCarsManager::CarsPerRow() {
  if (Conf::numberEnemyinRow >= 1) return Conf::numberEnemyinRow;
  if (!tuningWarningLogged_) {
    tuningWarningLogged_ = true;
    engine::Debug::LogWarning("EnemyCarsManager: Conf::numberEnemyinRow is below 1; one car per row");
  }
  return 1;
}

// --- handing out ---------------------------------------------------------------------------

EnemyCarControler* EnemyCarsManager::GetEnemyVehicleOfType(int type) {
  if (type < 0 || type >= static_cast<int>(enemiesAvailableOfType.size())) return nullptr;
  std::vector<Ref<EnemyCarControler>>& available = enemiesAvailableOfType[static_cast<std::size_t>(type)];
  // References to destroyed cars are dropped on the way. Returned cars are appended at the back,
  // so the one waiting longest is handed out first.
  while (!available.empty()) {
    const Ref<EnemyCarControler> first = available.front();
    available.erase(available.begin());
    if (EnemyCarControler* car = first.Get()) {
      listEnemysUsed.emplace_back(&car->GetGameObject());
      return car;
    }
  }
  return nullptr;
}

engine::GameObject* EnemyCarsManager::GetEnemyVehicle() {
  if (listEnemysNotUsed.empty()) return nullptr;
  // The upper bound is exclusive, so the index is always valid once the empty list has been ruled
  // out.
  const int index = engine::Random::Range(0, static_cast<int>(listEnemysNotUsed.size()));
  const Ref<engine::GameObject> taken = listEnemysNotUsed[static_cast<std::size_t>(index)];
  listEnemysNotUsed.erase(listEnemysNotUsed.begin() + index);
  listEnemysUsed.push_back(taken);
  return taken.Get();
}

// --- placing -------------------------------------------------------------------------------

void EnemyCarsManager::HandleTrackAdd(TrackElement& track) { SpawnEnemies(track); }

void EnemyCarsManager::SpawnEnemies(TrackElement& newTrackSpawned) {
  if (FirstLevelConditions()) return;
  const PowerUpsManagerNew* powerUps = powerUps_.Get();
  // These refusals come before `spawnNumber` is advanced, so they do not use up a step of the
  // level 1 script. The limit itself still passes: with a maximum of 10, placing stops at 11 cars
  // out.
  if ((powerUps && powerUps->isMegaSpeed) || static_cast<int>(listEnemysUsed.size()) > Conf::maxEnemyNumber) {
    --emptyElements;
    return;
  }
  const int k = spawnNumber++;
  const int every = EveryNthTrack();
  // With a value of 3, notifications 0, 3 and 6 are refused. The value 1 is excluded because every
  // number divides by it and nothing would be placed. Each refusal lowers `emptyElements`, which
  // blocks only while it is at least 1, so going negative does no harm.
  if ((every != 1 && k % every == 0) || !turnOnSpawner || emptyElements >= 1) {
    --emptyElements;
    return;
  }

  rows = 0;
  spawnedEnemyVehiclesCounter = 0;
  spawnedEnemyVehiclesCounterInRow = 0;
  PrepareLanes();
  enemiesOnTrack = Conf::enemyNumberSpawnOnTrack;
  const GameplayController* run = gameplay_.Get();
  // Free ride keeps the plain tuning count; a missing run is treated like the other modes.
  if (!run || run->CurrentGameMode() != GameMode::FreeRide) enemiesOnTrack = CalculateEnemiesAmountOnTrackElement();

  TrackElement* place = GetSpawnPlace();
  if (!place) place = &newTrackSpawned;
  // The place follows the player's position, not the added piece, so several notifications can
  // point to the same piece; the flag keeps it from being filled twice.
  if (place->enemiesSpawned) return;

  const bool firstLevel = Values::level.Value() == 1;
  int count = std::min(enemiesOnTrack, kMaxCarsPerPiece);
  // `k` is the number of this notification, so level 1 asks for 2, 3 and 1 cars at 0, 1 and 2.
  // Later notifications use the ordinary count.
  if (firstLevel && k >= 0 && k < static_cast<int>(kFirstLevelCounts.size())) {
    count = kFirstLevelCounts[static_cast<std::size_t>(k)];
  } else if (count <= 0) {
    place->enemiesSpawned = true;
    return;
  }

  const int perRow = CarsPerRow();
  const int types = static_cast<int>(enemiesAvailableOfType.size());
  for (int n = 0; n < count; ++n) {
    if (FirstLevelConditions()) return;
    // With two cars per row and five cars, the rows are 0, 0, 1, 1, 2. The first car never opens a
    // new row, since row 0 is already prepared.
    const bool newRow = spawnedEnemyVehiclesCounterInRow % perRow == 0 && spawnedEnemyVehiclesCounter >= 1;
    // A row with no lane left (more cars per row than lanes, or no traffic lane at all) takes no
    // further car: the piece stays as far as it was filled.
    if (!newRow && listLanesToUse.empty()) return;
    // A new row refills the lanes, so here the lane count matters and not the current list. Both
    // checks come before a car is taken, so none leaves the pool without a lane.
    if (newRow && Conf::numberLanes < 1) return;

    EnemyCarControler* car = GetEnemyVehicleOfType(groupIterator);
    if (!car) return;
    car->GetGameObject().SetActive(true);
    if (newRow) {
      PrepareLanes();
      spawnedEnemyVehiclesCounterInRow = 0;
      ++rows;
    }

    const int free = static_cast<int>(listLanesToUse.size());
    int i = engine::Random::Range(0, free);
    const float r = engine::Random::Value();
    const int drawn = listLanesToUse[static_cast<std::size_t>(i)];
    // Applies only while the row's lane list is still full. A drawn lane of 3 or more means at
    // least three entries, so indices 1 and 2 exist. With four lanes, a draw of lane 4 and r =
    // 0.3, the car moves to lane 2 or 3.
    if (r < 0.5f && drawn != 1 && drawn != 2 && free == Conf::numberLanes) i = engine::Random::Range(1, 3);
    int lane = listLanesToUse[static_cast<std::size_t>(i)];
    // Removes the entry by index so that the next car of the row gets another lane. The level 1
    // script replaces the lane only afterwards and may repeat one: its first two cars share lane 2
    // at progress 0.1 and 0.7.
    listLanesToUse.erase(listLanesToUse.begin() + i);

    // `totalCount` is read before it is raised for this car, so it runs from 0 to 5 and fits the
    // six-entry script arrays.
    const bool scripted = firstLevel && totalCount <= 5;
    if (scripted) lane = kFirstLevelLanes[static_cast<std::size_t>(totalCount)];
    // The third and later rows share the last progress value.
    float progress = kRowProgress[static_cast<std::size_t>(std::min(rows, 2))];
    if (scripted) progress = kFirstLevelProgress[static_cast<std::size_t>(totalCount)];
    float speed = engine::Random::Range(Conf::minSpeedEnemyVehicle, Conf::maxSpeedEnemyVehicle);
    // The fixed level 1 speed replaces the drawn one before the oncoming cut: a minimum of 20
    // gives 12, or 6 when oncoming.
    if (firstLevel) speed = Conf::minSpeedEnemyVehicle * kFirstLevelSpeedShare;
    const bool oncoming = lane < Conf::oppositeLanesAmount;
    if (oncoming) speed *= 0.5f;

    car->Init(*place, lane, progress, speed, oncoming, false);

    ++spawnedEnemyVehiclesCounter;
    ++spawnedEnemyVehiclesCounterInRow;
    ++totalCount;
    // The turn carries over to the next piece, so with three types the order stays 0, 1, 2, 0
    // across pieces.
    groupIterator = types > 0 ? (groupIterator + 1) % types : 0;
  }
  place->enemiesSpawned = true;
}

// --- returning -----------------------------------------------------------------------------

void EnemyCarsManager::RemoveObject(std::vector<Ref<engine::GameObject>>& list, const engine::GameObject& object) {
  const engine::ObjectId id = object.Id();
  // Removes at most one entry, and an object not in the list changes nothing.
  auto found = std::find_if(list.begin(), list.end(), [id](const Ref<engine::GameObject>& entry) { return entry.Id() == id; });
  if (found != list.end()) list.erase(found);
}

void EnemyCarsManager::DisableEnemy(EnemyCarControler* enemy) { DisableVehicle(enemy); }

void EnemyCarsManager::DisableEnemy(engine::Collider* enemy) {
  if (!enemy) return;
  // When no car is found, the null is passed on and DisableVehicle ignores it.
  DisableVehicle(enemy->GetGameObject().GetComponentInParent<EnemyCarControler>());
}

void EnemyCarsManager::DisableEnemy(PlayerTrackController* enemy) {
  // The mover sits beside the car's controller on the car's root object.
  if (!enemy) return;
  DisableVehicle(enemy->GetGameObject().GetComponent<EnemyCarControler>());
}

void EnemyCarsManager::DisableVehicle(EnemyCarControler* enemy) {
  if (!enemy || enemy->dontDestroy) return;
  const Ref<EnemyCarControler> car = enemy;
  enemy->Disable();
  engine::GameObject& object = enemy->GetGameObject();
  RemoveObject(listEnemysUsed, object);
  // Adding only what is absent keeps each list free of duplicates when a car is returned twice.
  if (!Contains(listEnemysNotUsed, object)) listEnemysNotUsed.emplace_back(&object);
  if (enemy->group >= 0 && enemy->group < static_cast<int>(enemiesAvailableOfType.size())) {
    std::vector<Ref<EnemyCarControler>>& available = enemiesAvailableOfType[static_cast<std::size_t>(enemy->group)];
    if (!Contains(available, *enemy)) available.push_back(car);
  }
  // Raised last, so listeners find the car already disabled and the lists updated. The
  // drive-control triggers rely on this order, as they look for neighbours whose object is
  // inactive.
  eventEnemyVehicleDisabled.Raise(*enemy);
}

void EnemyCarsManager::HandleEventTrackRemove(TrackElement& removeTrack) {
  // Removed pieces return cars only between the start and the end of a run.
  if (!startGame) return;
  const engine::ObjectId piece = removeTrack.Id();
  for (std::size_t i = 0; i < listEnemyVehiclesAll.size(); ++i) {
    EnemyCarControler* car = listEnemyVehiclesAll[i].Get();
    if (!car) continue;
    const PlayerTrackController* mover = car->TrackController();
    const TrackElement* on = mover ? mover->currentElement.Get() : nullptr;
    // A car without a mover or a current piece is returned whichever piece is removed, so it does
    // not stay out for lack of a piece to match.
    if (!on || on->Id() == piece) DisableVehicle(car);
  }
}

void EnemyCarsManager::HandleEventPowerUpPicked(UpgradesController::UpgradeType type) {
  if (type != UpgradesController::UpgradeType::Nitro) return;
  // Calls Disable directly, so `dontDestroy` is not checked here, the pool lists stay as they are
  // and no event is raised.
  for (std::size_t i = 0; i < listEnemyVehiclesAll.size(); ++i)
    if (EnemyCarControler* car = listEnemyVehiclesAll[i].Get()) car->Disable();
}

}  // namespace game
