/*
 * Streams the road from copies of template pieces. Start fills the pools and places the opening
 * stretch; after that an AddTrack(false) call draws a piece, attaches it to the last one's spawn
 * marker and queues it, and the oldest piece returns to its pool once the queue exceeds the
 * window. Obstacles move between an available and a used list and are freed with the piece they
 * stand on. Listeners run in the middle of AddTrack, so the piece is held by reference across its
 * events.
 */
#include "src/run/track/track_manager.hpp"

#include <algorithm>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "src/foundation/values/values.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/track/object_tree.hpp"
#include "src/run/track/track_creator.hpp"
#include "src/run/track/track_obstacle.hpp"

namespace game {

using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

engine::Ref<TrackManager> TrackManager::instance_;

namespace {
// A refused draw is drawn again at most this often; then the first acceptable entry is taken.
constexpr int kDirectionRedraws = 16;
constexpr float kObstacleChance = 0.25f;
constexpr int kObstaclesFromElementCount = 10;
constexpr int kFirstStretchPieces = 8;

bool NameHas(const TrackElement& piece, std::string_view word) {
  return piece.GetGameObject().Name().find(word) != std::string::npos;
}

void RemoveEntry(TrackElement::PieceList& list, const TrackElement* piece) {
  auto found = std::find_if(list.begin(), list.end(), [piece](const Ref<TrackElement>& entry) { return entry.Get() == piece; });
  if (found != list.end()) list.erase(found);
}
}  // namespace

TrackManager* TrackManager::Instance() { return CachedInstance(instance_); }

void TrackManager::OnDestroy() {
  // Only the cached instance clears the cache, so destroying a duplicate leaves the live one in
  // place.
  if (instance_.Get() == this) instance_.Reset();
}

const std::vector<SceneryConfiguration>& TrackManager::Sceneries() const {
  // Start fixes the choice, so a later change of level does not switch lists while pieces of the
  // chosen one are on the road.
  if (chosenSceneries_) return *chosenSceneries_;
  return Values::level.Value() == 1 ? tutorialSceneries : sceneries;
}

std::vector<SceneryConfiguration>& TrackManager::Sceneries() {
  if (chosenSceneries_) return *chosenSceneries_;
  return Values::level.Value() == 1 ? tutorialSceneries : sceneries;
}

int TrackManager::NumberOfLanes() const {
  const std::vector<SceneryConfiguration>& list = Sceneries();
  if (list.empty() || list[0].trackElements.empty()) return 0;
  const TrackElement* first = list[0].trackElements[0].Get();
  return first ? first->laneCount : 0;
}

// --- set-up --------------------------------------------------------------------------------

void TrackManager::Start() {
  chosenSceneries_ = &Sceneries();
  if (chosenSceneries_->empty()) engine::Debug::LogError("TrackManager: no scenery to build the road from");
  BuildPools();
  // The pools must exist before the first draw. The opening piece is the template itself, which
  // BuildPools switches off and AddTrack switches on again, so swapping these calls would hide it.
  AddTrack(true);
  for (int i = 0; i < kFirstStretchPieces; ++i) AddTrack(false);
}

void TrackManager::ForceTestDrive() {
  const TrackCreator* creator = TrackCreator::Find();
  if (creator && creator->testDrive && !creator->destroyAfterEdit) SetEnabled(false);
}

void TrackManager::BuildPools() {
  engine::GameObject* pieceHolder = engine::GameObject::Create("TerrainInstances", &GetTransform());
  pieceHolder->GetTransform().SetPosition(Vector3::Zero());
  pieceHolder->GetTransform().SetRotation(Quaternion::Identity());

  std::size_t totalCopies = 0;
  for (SceneryConfiguration& scenery : *chosenSceneries_) {
    const std::size_t templates = scenery.trackElements.size();
    auto countOf = [&scenery](std::size_t i) {
      return i < scenery.instancesCount.size() ? std::max(scenery.instancesCount[i], 0) : 0;
    };
    auto reserve = [&](TrackElement::PieceList& list, std::size_t from, std::size_t to) {
      std::size_t count = 0;
      for (std::size_t i = from; i < to; ++i) count += static_cast<std::size_t>(countOf(i));
      list.reserve(count);
      totalCopies += count;
    };
    // The first template feeds the start pool, the last the end pool and the rest the middle pool.
    // Four templates give the ranges [0, 1), [1, 3) and [3, 4); a single template leaves only the
    // start range filled.
    reserve(scenery.availableStartElements, 0, std::min<std::size_t>(1, templates));
    reserve(scenery.availableElements, 1, templates > 1 ? templates - 1 : 1);
    reserve(scenery.availableEndElements, templates > 1 ? templates - 1 : templates, templates);

    for (std::size_t i = 0; i < templates; ++i) {
      TrackElement* original = scenery.trackElements[i].Get();
      if (!original) {
        engine::Debug::LogWarning("TrackManager: scenery template " + std::to_string(i) + " is missing; no copies made");
        continue;
      }
      TrackElement::PieceList& pool = i == 0 ? scenery.availableStartElements
                                      : i + 1 == templates ? scenery.availableEndElements
                                                           : scenery.availableElements;
      const std::string& baseName = original->GetGameObject().Name();
      for (int n = 1; n <= countOf(i); ++n) {
        engine::GameObject* copy = engine::Instantiate(original->GetGameObject(), Vector3::Zero(),
                                                       Quaternion::Identity(), &pieceHolder->GetTransform());
        TrackElement* piece = copy ? copy->GetComponent<TrackElement>() : nullptr;
        if (!piece) {
          engine::Debug::LogWarning("TrackManager: could not copy \"" + baseName + "\"");
          if (copy) engine::Destroy(copy);
          continue;
        }
        // The template's name stays as a prefix, and the turn and police rules search piece names
        // for words, so renaming a template can change which rules apply to its copies.
        copy->SetName(baseName + "_" + std::to_string(n));
        // Sizes the world-point storage now, so that placing the copy allocates nothing.
        piece->CalculateWorldPoints();
        pool.push_back(piece);
        // The copy keeps the pool's address, so the scenery list must not be resized once the
        // pools are built.
        piece->defaultAvailableElementsList = &pool;
        SetActiveWithChildren(*copy, false);
      }
      SetActiveWithChildren(original->GetGameObject(), false);
    }
  }
  trackElementQueue.Reserve(totalCopies);
  usedTrackElements.reserve(totalCopies);

  engine::GameObject* obstacleHolder = engine::GameObject::Create("TerrainObstacleInstances", &GetTransform());
  obstacleHolder->GetTransform().SetPosition(Vector3::Zero());
  obstacleHolder->GetTransform().SetRotation(Quaternion::Identity());
  BuildObstaclePool(obstacleHolder->GetTransform());
}

void TrackManager::BuildObstaclePool(engine::Transform& holder) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < trackObstacleTypes.size(); ++i)
    if (i < trackObstacleInstanceCount.size()) total += static_cast<std::size_t>(std::max(trackObstacleInstanceCount[i], 0));
  availableTrackObstacles.reserve(total);
  usedTrackObstacles.reserve(total);
  for (std::size_t i = 0; i < trackObstacleTypes.size(); ++i) {
    TrackObstacle* original = trackObstacleTypes[i].Get();
    if (!original) continue;
    const std::string& baseName = original->GetGameObject().Name();
    const int count = i < trackObstacleInstanceCount.size() ? trackObstacleInstanceCount[i] : 0;
    for (int n = 1; n <= count; ++n) {
      engine::GameObject* copy =
          engine::Instantiate(original->GetGameObject(), Vector3::Zero(), Quaternion::Identity(), &holder);
      TrackObstacle* obstacle = copy ? copy->GetComponent<TrackObstacle>() : nullptr;
      if (!obstacle) {
        engine::Debug::LogWarning("TrackManager: could not copy obstacle \"" + baseName + "\"");
        if (copy) engine::Destroy(copy);
        continue;
      }
      copy->SetName(baseName + "_" + std::to_string(n));
      availableTrackObstacles.push_back(obstacle);
      SetActiveWithChildren(*copy, false);
    }
    SetActiveWithChildren(original->GetGameObject(), false);
  }
}

// --- placement -----------------------------------------------------------------------------

TrackElement* TrackManager::AddTrack(bool isFirstOrLast) {
  std::vector<SceneryConfiguration>& list = Sceneries();
  const int sceneryCount = static_cast<int>(list.size());
  if (sceneryCount == 0) return nullptr;

  // Scenery switch.
  if (sceneryElementIndex_ >= kPiecesPerScenery) {
    // The upper bound is excluded, so with several sceneries the step leads to a different one:
    // from index 2 of 3, a step of 2 gives (2 + 2) % 3 = 1.
    const int step = engine::Random::Range(1, sceneryCount);
    actualScenery_ = (actualScenery_ + step) % sceneryCount;
    // Kept so that ChooseDrawList can find the scenery being left and close it with an end piece.
    sceneryIterator_ = step;
    sceneryElementIndex_ = 0;
  }

  // Take a piece.
  TrackElement* piece = nullptr;
  if (isFirstOrLast) {
    SceneryConfiguration& scenery = list[static_cast<std::size_t>(actualScenery_)];
    piece = scenery.trackElements.empty() ? nullptr : scenery.trackElements[0].Get();
    if (!piece) return nullptr;
    SetActiveWithChildren(piece->GetGameObject(), true);
    piece->enemiesSpawned = false;
    ++sceneryElementIndex_;
  } else {
    piece = DrawPooledPiece();
    if (!piece) return nullptr;
    piece->enemiesSpawned = false;
    const Ref<TrackElement> taken = piece;
    // Raised while the piece still has its old pose and before it is linked again. A listener may
    // destroy the piece, so the pointer is read back from the reference afterwards.
    eventTrackRemove.Raise(*piece);
    piece = taken.Get();
    if (!piece) return nullptr;
  }

  if (upAndRightDirectionOnly) {
    // After a left piece the next draw refuses lefts, and after a right piece rights, so turns
    // alternate as long as the pool offers a choice.
    if (NameHas(*piece, "Left")) {
      upDirection_ = true;
    } else if (NameHas(*piece, "Right")) {
      upDirection_ = false;
    }
  }

  SetActiveWithChildren(piece->GetGameObject(), true);
  // Comes after the switch-on, so that the side variants have the last word on which side objects
  // show.
  piece->ApplySideVariants();

  // Attach at the spawn marker of the last piece's front joint.
  engine::Transform& transform = piece->GetTransform();
  TrackElement* previous = previousTrackElement_.Get();
  const TerrainHelper* front = previous ? previous->frontHelper.Get() : nullptr;
  const engine::Transform* spawn = front ? front->spawnTransform.Get() : nullptr;
  if (previous && spawn) {
    // The marker's world pose is written as a local pose. For pooled copies this relies on their
    // holder standing at the world origin without rotation, as BuildPools places it.
    transform.SetLocalPosition(spawn->Position());
    transform.SetLocalRotation(spawn->Rotation());
    previous->SetNext(piece);
    piece->SetPrevious(previous);
  } else {
    if (previous) engine::Debug::LogWarning("TrackManager: \"" + previous->Name() + "\" has no front spawn marker");
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalRotation(Quaternion::Identity());
  }
  previousTrackElement_ = piece;
  // LaneWithWorldPoints compares only point counts and would not notice points left from the old
  // pose, so they are rebuilt here before listeners or an obstacle use the piece.
  piece->CalculateWorldPoints();

  if (!isFirstOrLast) {
    trackElementQueue.Enqueue(piece);
    if (!firstTrackElement) firstTrackElement = piece;
    // Stops at the window size, so it tells how far the road has filled and cannot overflow on a
    // long run.
    if (elementCount_ < kWindowSize) ++elementCount_;
    // Recycle by the window's real size: a piece reused from the window by the fallback has
    // already left it, and recycling another one as well would shrink the road.
    if (trackElementQueue.Size() > static_cast<std::size_t>(kWindowSize))
      if (TrackElement* oldest = trackElementQueue.Dequeue().Get()) Recycle(*oldest);
    if (piece->GetGameObject().ActiveInHierarchy()) {
      const Ref<TrackElement> placed = piece;
      eventTrackAdd.Raise(*piece);
      piece = placed.Get();
      if (!piece) return nullptr;
    }
  }

  // The count is tested first, so early pieces draw no random number; from a count of 11 on, a
  // placement has a one in four chance of an obstacle.
  if (elementCount_ > kObstaclesFromElementCount && engine::Random::Value() < kObstacleChance) PlaceObstacle(*piece);

  ++sceneryElementIndex_;
  return piece;
}

void TrackManager::PlaceObstacle(TrackElement& piece) {
  if (availableTrackObstacles.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(availableTrackObstacles.size()));
  const Ref<TrackObstacle> chosen = availableTrackObstacles[static_cast<std::size_t>(index)];
  // Erased before the null check, so a reference to a destroyed obstacle drops out of the pool
  // instead of being drawn again.
  availableTrackObstacles.erase(availableTrackObstacles.begin() + index);
  TrackObstacle* obstacle = chosen.Get();
  if (!obstacle) return;
  usedTrackObstacles.push_back(chosen);
  SetActiveWithChildren(obstacle->GetGameObject(), true);
  const int laneIndex = engine::Random::Range(0, piece.laneCount);
  const float at = engine::Random::Range(0.0f, 1.0f);
  obstacle->SpawnAt(piece, laneIndex, at);
}

// --- the draw ------------------------------------------------------------------------------

TrackElement::PieceList& TrackManager::ChooseDrawList() {
  std::vector<SceneryConfiguration>& list = Sceneries();
  const int n = static_cast<int>(list.size());
  SceneryConfiguration& current = list[static_cast<std::size_t>(actualScenery_)];
  // After a switch, index 0 closes the old scenery with an end piece, index 1 opens the new one
  // with a start piece, and later indices take middle pieces. A single scenery has no such joins
  // and uses the middle pool throughout.
  if (n > 1 && sceneryElementIndex_ == 1) return current.availableStartElements;
  if (n > 1 && sceneryElementIndex_ == 0) {
    // Undoes the last switch: with 3 sceneries, now at 1 after a step of 2, 1 - 2 = -1 wraps to 2,
    // the scenery being left.
    int left = actualScenery_ - sceneryIterator_;
    if (left < 0) left += n;
    return list[static_cast<std::size_t>(left)].availableEndElements;
  }
  return current.availableElements;
}

bool TrackManager::RefusedByDirection(const TrackElement& piece) const {
  if (!upAndRightDirectionOnly) return false;
  return upDirection_ ? NameHas(piece, "Left") : NameHas(piece, "Right");
}

TrackElement* TrackManager::DrawPooledPiece() {
  TrackElement::PieceList& list = ChooseDrawList();
  // An empty pool need not stop the road: the oldest piece in the window can be moved to its
  // leading end.
  if (list.empty()) return TakeFromWindow();

  std::size_t pickIndex = 0;
  bool accepted = false;
  for (int attempt = 0; attempt < kDirectionRedraws && !accepted; ++attempt) {
    pickIndex = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
    // Until a police piece has been found, its name is searched for and the first match replaces
    // the random pick. Waiting for index 2 keeps the search out of the start and end pools.
    if (!policeAdded_ && sceneryElementIndex_ >= 2) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        TrackElement* entry = list[i].Get();
        if (entry && NameHas(*entry, policeElementName)) {
          pickIndex = i;
          entry->police = true;
          policeAdded_ = true;
          break;
        }
      }
    }
    const TrackElement* pick = list[pickIndex].Get();
    accepted = pick && !RefusedByDirection(*pick);
  }
  if (!accepted) {
    // Redraws keep landing on refused pieces: take the first acceptable one in list order, or,
    // when the list holds none, the last pick, so that the road goes on.
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TrackElement* entry = list[i].Get();
      if (entry && !RefusedByDirection(*entry)) {
        pickIndex = i;
        accepted = true;
        break;
      }
    }
    if (!accepted && !directionWarningLogged_) {
      directionWarningLogged_ = true;
      engine::Debug::LogWarning("TrackManager: the pool holds only pieces the turn rule refuses; placing one anyway");
    }
  }

  const Ref<TrackElement> pick = list[pickIndex];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(pickIndex));
  TrackElement* piece = pick.Get();
  // A dead entry has been erased as well, so this draw returns null but later ones do not meet it
  // again.
  if (piece) usedTrackElements.push_back(pick);
  return piece;
}

TrackElement* TrackManager::TakeFromWindow() {
  TrackElement* oldest = trackElementQueue.Peek().Get();
  // Reusing the piece placed last would attach it to itself.
  if (!oldest || oldest == previousTrackElement_.Get()) return nullptr;
  trackElementQueue.Dequeue();
  // Only these two steps of Recycle are needed: the piece is placed again at once, so it skips its
  // pool and keeps its entry in `usedTrackElements`.
  Unlink(*oldest);
  FreeObstaclesOn(*oldest);
  return oldest;
}

// --- recycling -----------------------------------------------------------------------------

void TrackManager::Unlink(TrackElement& piece) {
  // The neighbours are reached through the piece's own links, so those are reset last.
  if (TrackElement* next = piece.Next()) next->SetPrevious(nullptr);
  if (TrackElement* previous = piece.Previous()) previous->SetNext(nullptr);
  piece.SetNext(nullptr);
  piece.SetPrevious(nullptr);
}

void TrackManager::Recycle(TrackElement& piece) {
  SetActiveWithChildren(piece.GetGameObject(), false);
  Unlink(piece);
  FreeObstaclesOn(piece);
  RemoveEntry(usedTrackElements, &piece);
  // The piece goes back to the pool it was copied for, whichever scenery is current, so it keeps
  // its role as start, middle or end piece.
  if (piece.defaultAvailableElementsList) piece.defaultAvailableElementsList->push_back(&piece);
}

void TrackManager::FreeObstaclesOn(const TrackElement& piece) {
  // An erase moves the next entry into slot i, so i advances only past entries that are kept.
  for (std::size_t i = 0; i < usedTrackObstacles.size();) {
    TrackObstacle* obstacle = usedTrackObstacles[i].Get();
    // A dead reference fails this test too and is dropped below without returning to the available
    // list.
    if (obstacle && obstacle->currentElement.Get() != &piece) {
      ++i;
      continue;
    }
    const Ref<TrackObstacle> freed = usedTrackObstacles[i];
    usedTrackObstacles.erase(usedTrackObstacles.begin() + static_cast<std::ptrdiff_t>(i));
    if (obstacle) {
      SetActiveWithChildren(obstacle->GetGameObject(), false);
      availableTrackObstacles.push_back(freed);
    }
  }
}

}  // namespace game
