/*
 * Keeps a pool of coins made once at the start and lays them in patterns on road pieces. When the
 * track adds a piece, a random pattern is drawn, its coins are taken from the unused list and
 * placed along the lanes; a pick, a miss or the removal of their piece brings them back. Pooled
 * and laid coins alike stay listed in `allCoins`, which is how the magnet reaches them. The coins'
 * physics steps also ask here for the player and the car centre, both cached.
 */
#include "src/world/coins_spawner.hpp"

#include <algorithm>

#include "src/foundation/values/conf.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/run/track/object_tree.hpp"
#include "src/run/track/track_element.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/world/coin.hpp"
#include "src/world/enemy_cars_manager.hpp"

namespace game {

using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

engine::Ref<CoinsSpawner> CoinsSpawner::instance_;

namespace {
constexpr float kLookUpRetry = 1.0f;  // seconds of game time

// The cached component, or a new search when it is missing and the last one is a second old.
template <typename T>
T* Retried(engine::Ref<T>& cache, float& lastSearch) {
  if (T* cached = cache.Get()) return cached;
  const float now = engine::Time::GameTime();
  // A negative `lastSearch` lets the search through at once. After a failed one at 5.0, calls
  // return null until 6.0.
  if (lastSearch >= 0.0f && now - lastSearch < kLookUpRetry) return nullptr;
  lastSearch = now;
  cache = T::Instance();
  return cache.Get();
}

std::string TemplateBaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

CoinsSpawner* CoinsSpawner::Instance() { return CachedInstance(instance_); }

void CoinsSpawner::Awake() {
  instance_ = this;
  clock_ = &engine::Engine::Current().GetClock();
  RegisterMessage("DisableCoinsMagnet", [this](std::string_view) { DisableCoinsMagnet(); });
}

void CoinsSpawner::OnDestroy() {
  if (instance_.Id() == Id()) instance_.Reset();
  // Nothing runs between this and the spawner leaving the object table.
  for (const auto& entry : allCoins)
    if (Coin* coin = entry.Get(); coin && coin->spawner_ == this) coin->spawner_ = nullptr;
}

void CoinsSpawner::Start() {
  Subscribe();
  InitCoinsInstances();
  lanesCount = Conf::numberLanes;
  patternsCount = kPatternCount;
  // Coins each pattern needs, indexed by pattern number: lanes times rows times coins per position
  // from GetPatternInfo. Three lanes give 3, 3, 5, 6, 10, 15. Both must change together, since
  // NewSpawnCoins takes this many coins and lays by the other.
  patternsWeight = {3, lanesCount, 5, 2 * lanesCount, 10, 5 * lanesCount};
}

void CoinsSpawner::Subscribe() {
  // The flag keeps a repeated call from adding the handlers again, which would lay coins twice for
  // one piece.
  if (subscribed_) return;
  subscribed_ = true;
  if (TrackManager* track = TrackManager::Instance()) {
    track_ = track;
    track->eventTrackAdd.Add(this, [this](TrackElement& piece) { HandleEventTrackAdd(piece); });
    track->eventTrackRemove.Add(this, [this](TrackElement& piece) { HandleEventTrackRemove(piece); });
  }
  if (GameplayController* run = GameplayController::Instance())
    run->eventStartGame.Add(this, [this] { HandleEventStartGame(); });
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) {
    powerUps->eventPowerUpPicked.Add(this, [this](UpgradesController::UpgradeType type) { HandleEventPowerUpPicked(type); });
    powerUps->eventPowerUpFinished.Add(this,
                                       [this](UpgradesController::UpgradeType type) { HandleeventPowerUpFinished(type); });
  }
}

void CoinsSpawner::InitCoinsInstances() {
  engine::Debug::Log("[InitCoinsInstances]");
  coinsFxParent = engine::GameObject::Create("CoinsFxParent", &GetTransform());
  coinsInstancesParent = engine::GameObject::Create("CoinsInstances", &GetTransform());
  const std::size_t total = coinsTypes.size() * static_cast<std::size_t>(std::max(coinsInstancesCount, 0));
  unusedCoins.reserve(total);
  usedCoins.reserve(total);
  allCoins.reserve(total);
  taken_.reserve(total);
  for (const std::string& path : coinsTypes) {
    for (int j = 0; j < coinsInstancesCount; ++j) {
      Coin* coin = CreateCoinInstance(path, j);
      // A template that fails once gives up the rest of its copies; the next template is still
      // tried.
      if (!coin) break;
      // Switched off directly: `isActive_` starts false, so SetIsActive(false) would return early
      // and leave the copy visible.
      SetActiveWithChildren(coin->GetGameObject(), false);
      coin->isActive_ = false;
      unusedCoins.emplace_back(coin);
      allCoins.emplace_back(coin);
    }
  }
}

Coin* CoinsSpawner::CreateCoinInstance(const std::string& path, int index) {
  engine::GameObject* parent = coinsInstancesParent.Get();
  engine::GameObject* copy =
      engine::Instantiate(path, kPoolPosition, Quaternion::Identity(), parent ? &parent->GetTransform() : nullptr);
  if (!copy) return nullptr;  // logged by the engine
  Coin* coin = copy->GetComponent<Coin>();
  if (!coin) {
    engine::Debug::LogError("CoinsSpawner: template \"" + path + "\" has no Coin");
    engine::Destroy(copy);
    return nullptr;
  }
  copy->SetName(TemplateBaseName(path) + "_" + std::to_string(index));
  coin->spawner_ = this;
  // One pick effect per coin, reused on every pick of that coin.
  if (!coin->prefParticleTakeAmmo.empty()) {
    engine::GameObject* fx = coinsFxParent.Get();
    if (engine::GameObject* effect = engine::Instantiate(coin->prefParticleTakeAmmo, fx ? &fx->GetTransform() : nullptr)) {
      effect->SetActive(false);
      coin->pickEffect_ = effect;
    }
  }
  return coin;
}

PlayerVehicleController* CoinsSpawner::Player() { return Retried(player_, playerLookUpTime_); }

PlayerVehicleControler* CoinsSpawner::Score() { return Retried(score_, scoreLookUpTime_); }

// --- notifications -------------------------------------------------------------------------

void CoinsSpawner::HandleEventTrackAdd(TrackElement&) {
  // The coins go on the piece the traffic manager names, not on the one just added; without a
  // manager nothing is laid.
  EnemyCarsManager* traffic = EnemyCarsManager::Instance();
  NewSpawnCoins(traffic ? traffic->GetSpawnPlace() : nullptr);
}

void CoinsSpawner::HandleEventTrackRemove(TrackElement& obj) {
  // The piece is taken for placement again: the coins lying on it leave the road with it.
  const engine::ObjectId piece = obj.Id();
  // Backwards, because DisableCoin erases the coin from `usedCoins`: only entries already visited
  // shift down.
  for (std::size_t i = usedCoins.size(); i-- > 0;) {
    Coin* coin = usedCoins[i].Get();
    if (coin && coin->laidOn.Id() == piece) DisableCoin(*coin);
  }
}

void CoinsSpawner::HandleEventPowerUpPicked(UpgradesController::UpgradeType obj) {
  if (obj == UpgradesController::UpgradeType::CoinMagnet) EnableCoinsMagnet();
}

void CoinsSpawner::HandleeventPowerUpFinished(UpgradesController::UpgradeType obj) {
  if (obj == UpgradesController::UpgradeType::CoinMagnet) DisableCoinsMagnet();
}

// --- the pool ------------------------------------------------------------------------------

void CoinsSpawner::EnableCoinsMagnet() {
  // Pooled coins are marked too, so those laid while the magnet lasts are drawn as well.
  for (const auto& entry : allCoins)
    if (Coin* coin = entry.Get()) coin->isMagnet = true;
}

void CoinsSpawner::DisableCoinsMagnet() {
  for (const auto& entry : allCoins)
    if (Coin* coin = entry.Get()) coin->isMagnet = false;
}

bool CoinsSpawner::RemoveCoin(std::vector<Ref<Coin>>& list, const Coin& coin) {
  const engine::ObjectId id = coin.Id();
  auto found = std::find_if(list.begin(), list.end(), [id](const Ref<Coin>& entry) { return entry.Id() == id; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

void CoinsSpawner::DisableCoin(Coin& coin) {
  RemoveCoin(usedCoins, coin);
  // A coin already in the pool stays there once: a second entry would hand it out twice.
  const engine::ObjectId id = coin.Id();
  if (std::none_of(unusedCoins.begin(), unusedCoins.end(), [id](const Ref<Coin>& entry) { return entry.Id() == id; }))
    unusedCoins.emplace_back(&coin);
  coin.laidOn.Reset();
  coin.SetIsActive(false);
}

// Takes the first `count` pool entries in order and leaves them in the pool; the caller removes
// each one it lays. The result is `taken_`, overwritten by the next call. Null when the count is
// negative, the pool is too small, or one of those entries has been destroyed.
const std::vector<Ref<Coin>>* CoinsSpawner::GetRandomCoins(int count) {
  if (count < 0 || static_cast<int>(unusedCoins.size()) < count) return nullptr;
  taken_.clear();
  for (int i = 0; i < count; ++i) {
    const Ref<Coin>& entry = unusedCoins[static_cast<std::size_t>(i)];
    if (!entry) return nullptr;
    taken_.push_back(entry);
  }
  return &taken_;
}

// Gives the number of lanes, the rows in each, the parts the lane segment is divided into, and the
// coins per position. An unknown pattern gets zero lanes, so nothing is laid.
std::array<int, 4> CoinsSpawner::GetPatternInfo(int pattern) const {
  const int lanes = lanesCount;
  switch (static_cast<CoinsPattern>(pattern)) {
    case CoinsPattern::Row3: return {1, 3, 3, 1};
    case CoinsPattern::Slant: return {lanes, 1, lanes, 1};
    case CoinsPattern::Row5: return {1, 5, 5, 1};
    case CoinsPattern::PairsSlant: return {lanes, 1, lanes, 2};
    case CoinsPattern::PairsRow: return {1, 5, 5, 2};
    case CoinsPattern::AllLanesRow5: return {lanes, 5, 5, 1};
  }
  return {0, 0, 1, 1};
}

// --- laying --------------------------------------------------------------------------------

void CoinsSpawner::LayCoin(Coin& coin, TrackElement& track, Vector3 position, Quaternion rotation) {
  engine::Transform& transform = coin.GetTransform();
  transform.SetPosition(position);
  transform.SetRotation(rotation);
  coin.laidOn = &track;
  usedCoins.emplace_back(&coin);
  // Switched on last, so the coin does not show at its old place.
  coin.SetIsActive(true);
}

void CoinsSpawner::NewSpawnCoins(TrackElement* track) {
  if (!allowSpawnCoins || !track) return;
  if (emptySegmentsFromTheBeginning > 0) {
    --emptySegmentsFromTheBeginning;
    return;
  }
  int pattern = engine::Random::Range(0, patternsCount);
  if (maxCoinsLevel) pattern = engine::Random::Range(kFirstMaxCoinsPattern, patternsCount);
  if (pattern < 0 || pattern >= kPatternCount) return;
  const auto [lanes, rowCount, divisor, perPosition] = GetPatternInfo(pattern);
  const int flip = engine::Random::Range(0, 2);
  const int n = patternsWeight[static_cast<std::size_t>(pattern)];
  if (static_cast<int>(unusedCoins.size()) < n) return;
  const std::vector<Ref<Coin>>* coins = GetRandomCoins(n);
  if (!coins) return;

  const auto kind = static_cast<CoinsPattern>(pattern);
  const bool acrossLanes = kind == CoinsPattern::Slant || kind == CoinsPattern::PairsSlant || kind == CoinsPattern::AllLanesRow5;
  const bool slant = kind == CoinsPattern::Slant || kind == CoinsPattern::PairsSlant;
  const Vector3 pairOffset = kind == CoinsPattern::PairsSlant ? kPairsSlantOffset
                             : kind == CoinsPattern::PairsRow ? kPairsRowOffset
                                                             : Vector3::Zero();
  const int pieceLanes = static_cast<int>(track->trackLane.size());
  std::size_t next = 0;
  for (int i = 0; i < lanes; ++i) {
    // Single-lane patterns pick a random lane of the piece; the others run over the lanes in turn.
    const int lane = acrossLanes ? i : engine::Random::Range(0, pieceLanes);
    const TrackLane* points = track->LaneWithWorldPoints(lane);
    // A lane the piece lacks lays nothing; its coins stay in the pool.
    if (!points || points->worldPoints.size() < 2) {
      // Skipping the lane's share keeps the later lanes on their own coins: in AllLanesRow5 with
      // lane 1 missing, `next` goes from 5 to 10.
      next += static_cast<std::size_t>(rowCount * perPosition);
      continue;
    }
    const Vector3 p0 = points->worldPoints[0];
    const Vector3 along = points->worldPoints[1] - p0;
    // The segment end stays free: 30 units over 5 parts step by 6 and put coins at 0, 6, 12, 18
    // and 24.
    const Vector3 step = divisor != 0 ? along / static_cast<float>(divisor) : Vector3::Zero();
    const Quaternion rotation = along.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(along, Vector3::Up())
                                                            : Quaternion::Identity();
    for (int j = 0; j < rowCount; ++j) {
      // In a slant each lane sits one position further along than its neighbour: three lanes get
      // 0, 1, 2, or 2, 1, 0 when flipped.
      const int a = slant ? (flip == 0 ? i : lanes - 1 - i) : j;
      for (int k = 0; k < perPosition; ++k) {
        if (next >= coins->size()) return;
        Coin* coin = (*coins)[next++].Get();
        if (!coin) continue;
        coin->GetTransform().SetPosition(Vector3::Zero());
        coin->GetTransform().SetRotation(Quaternion::Identity());
        // A coin used before may still carry motion, which would move it off its place.
        if (engine::Rigidbody* body = coin->body_.Get()) {
          body->isKinematic = false;
          body->velocity = Vector3::Zero();
          body->angularVelocity = Vector3::Zero();
        }
        // `coins` is the separate `taken_` list, so erasing from the pool does not disturb the
        // loop.
        RemoveCoin(unusedCoins, *coin);
        Vector3 position = p0 + step * static_cast<float>(a);
        // The offset is local to the piece and used with both signs, so the pair lies symmetric
        // about the position, twice the offset apart.
        if (perPosition == 2)
          position += track->GetTransform().TransformDirection(k == 0 ? pairOffset : -pairOffset);
        LayCoin(*coin, *track, position, rotation);
      }
    }
  }
}

// --- operations the run does not call ------------------------------------------------------

void CoinsSpawner::LevelUp() { actualLevel = std::min(patternsCount, actualLevel + 1); }

void CoinsSpawner::CoinsMagnetPicked() {
  // Without the cancel, an earlier pick's pending call would end the wait of this one too soon.
  CancelInvoke("DisableCoinsMagnet");
  Invoke("DisableCoinsMagnet", kMagnetPickedSeconds);
}

int CoinsSpawner::GetPositionDifferenceMultiplier(CoinsPattern pattern, int laneIndex, int rowIndex) {
  // Slanting patterns advance by lane, the rest by row: lane 2, row 4 gives 2 for Slant and 4 for
  // Row5.
  return pattern == CoinsPattern::Slant || pattern == CoinsPattern::PairsSlant ? laneIndex : rowIndex;
}

void CoinsSpawner::SpawnConins(TrackElement* track) {
  if (!allowSpawnCoins || !track) return;
  const int previous = counter++;
  // From a counter of 0 the first call lays nothing, the second lays, the third does not.
  if (previous % 2 == 0) return;
  for (std::size_t lane = 0; lane < track->trackLane.size(); ++lane) {
    const TrackLane* points = track->LaneWithWorldPoints(static_cast<int>(lane));
    if (!points) continue;
    for (const Vector3& point : points->worldPoints) {
      if (unusedCoins.empty()) return;
      Coin* coin = unusedCoins.front().Get();
      // LayCoin does not touch the pool, so the entry is erased here; a destroyed coin is dropped
      // and its point stays empty.
      unusedCoins.erase(unusedCoins.begin());
      if (!coin) continue;
      LayCoin(*coin, *track, point, coin->GetTransform().Rotation());
    }
  }
}

engine::Vector3 CoinsSpawner::PlayerCenter(const engine::Collider& car) {
  const std::int64_t step = engine::Engine::Current().GetClock().FixedStepCount();
  // Bounds are read once per physics step, by the first caller; later calls in that step get the
  // same centre, whatever collider they pass. Whether both player components were known is stored
  // at that moment and not refreshed here until the next step.
  if (step != centerStep_) {
    centerStep_ = step;
    center_ = car.Bounds().center;
    playerKnownAtCenter_ = score_.Get() && player_.Get();
  }
  return center_;
}

}  // namespace game
