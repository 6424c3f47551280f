#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/run/track/piece_queue.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

class TrackObstacle;

// The piece templates of one scenery and the pools of their idle copies. Template [0] is the
// start piece, the last one the end piece, those between the middle pieces.
struct SceneryConfiguration {
  std::vector<engine::Ref<TrackElement>> trackElements;
  // Copies to make of each template, in the same order.
  std::vector<int> instancesCount;
  TrackElement::PieceList availableStartElements;
  TrackElement::PieceList availableElements;
  TrackElement::PieceList availableEndElements;
};

// Builds the endless road from pooled copies of the piece templates.
//
// - Start: copies every template of every scenery into pools, then lays the first piece (the
//   start template itself) and eight pooled pieces.
// - Each position that enters a new piece with `spawnNewElement` set asks for one more piece,
//   attached at the spawn marker of the last piece's front joint and linked to it.
// - The window holds the twelve pooled pieces placed last (`trackElementQueue`, oldest first);
//   from the thirteenth on, each placement recycles the oldest: unlinked, switched off and back
//   in its pool, without a notification of its own.
// - Every ten pieces the road switches scenery: the end piece of the scenery left, the start
//   piece of the next one, then eight of its middle pieces.
// - The first middle piece drawn whose name holds `policeElementName` carries the police car
//   (once per run); from the eleventh pooled piece on, a new piece gets a track obstacle with
//   chance 0.25.
// - Every piece taken for placement raises `eventTrackRemove` before it moves and
//   `eventTrackAdd` once it is placed and linked. The first piece raises neither.
//
// The scenery array (`tutorialSceneries` on level 1, else `sceneries`) is chosen once when the
// component starts, so a level change in the middle of a run cannot switch it. Neither array may
// change after the start: the pieces point into their pools.
class TrackManager : public engine::Component {
 public:
  static constexpr int kWindowSize = 12;
  static constexpr int kPiecesPerScenery = 10;

  engine::Event<TrackElement&> eventTrackAdd{"eventTrackAdd"};
  engine::Event<TrackElement&> eventTrackRemove{"eventTrackRemove"};

  std::vector<SceneryConfiguration> sceneries;
  std::vector<SceneryConfiguration> tutorialSceneries;
  std::vector<engine::Ref<TrackObstacle>> trackObstacleTypes;
  std::vector<int> trackObstacleInstanceCount;
  // When set, turns alternate: no "Left" piece after a "Left" one until a "Right" one was
  // placed, and the other way round.
  bool upAndRightDirectionOnly = false;
  // A middle piece whose name contains this carries the police car.
  std::string policeElementName;

  PieceQueue trackElementQueue;
  // The pieces handed out by the draw and not yet back in their pools.
  TrackElement::PieceList usedTrackElements;
  // The first pooled piece placed; the player starts on it.
  engine::Ref<TrackElement> firstTrackElement;
  std::vector<engine::Ref<TrackObstacle>> availableTrackObstacles;
  std::vector<engine::Ref<TrackObstacle>> usedTrackObstacles;

  static TrackManager* Instance();

  void Start() override;
  void OnDestroy() override;

  // Places one piece (the first piece when `isFirstOrLast`); null when none could be had.
  TrackElement* AddTrack(bool isFirstOrLast);

  // Disables the streaming when the scene holds a track creator set for a test drive (and not
  // to be destroyed after editing), so the bike drives the creator's pieces instead.
  void ForceTestDrive();

  // Pieces placed into the window, up to 12.
  [[nodiscard]] int ElementCount() const { return elementCount_; }
  // The lane count of the first template of the first scenery.
  [[nodiscard]] int NumberOfLanes() const;
  // Index of the current scenery.
  [[nodiscard]] int ActualScenery() const { return actualScenery_; }

 private:
  [[nodiscard]] const std::vector<SceneryConfiguration>& Sceneries() const;
  std::vector<SceneryConfiguration>& Sceneries();
  void BuildPools();
  void BuildObstaclePool(engine::Transform& holder);
  TrackElement* DrawPooledPiece();
  TrackElement::PieceList& ChooseDrawList();
  [[nodiscard]] bool RefusedByDirection(const TrackElement& piece) const;
  TrackElement* TakeFromWindow();
  void Unlink(TrackElement& piece);
  void Recycle(TrackElement& piece);
  void FreeObstaclesOn(const TrackElement& piece);
  void PlaceObstacle(TrackElement& piece);

  static engine::Ref<TrackManager> instance_;

  std::vector<SceneryConfiguration>* chosenSceneries_ = nullptr;
  engine::Ref<TrackElement> previousTrackElement_;
  int elementCount_ = 0;
  bool upDirection_ = false;
  int actualScenery_ = 0;
  int sceneryIterator_ = 0;
  int sceneryElementIndex_ = 0;
  bool policeAdded_ = false;
  bool directionWarningLogged_ = false;
};

}  // namespace game
