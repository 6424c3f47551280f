#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

class TrackObstacle;

// Holds a hand-built test track: the pieces in driving order and the obstacles on them. The
// editor's building inspector is not part of the game; in play the creator only serves a test
// drive, on which the bike starts on the first piece when the scene streams no road.
class TrackCreator final : public engine::Component {
 public:
  std::vector<engine::Ref<TrackElement>> trackElements;
  std::vector<engine::Ref<TrackObstacle>> trackObstacles;
  int buttonHeight = 30;
  std::string trackName;
  std::vector<engine::Ref<TrackElement>> spawnTrackElements;
  std::vector<engine::Ref<TrackObstacle>> spawnTrackObstacles;
  bool destroyAfterEdit = false;
  bool testDrive = true;

  // With `testDrive` set, rebuilds the world points of every built piece.
  void Start() override;

  // The scene's creator, or null (a scene search: call it rarely).
  static TrackCreator* Find() { return engine::FindObjectOfType<TrackCreator>(); }
};

// A placed obstacle of a stored track level.
struct TrackObstacleData {
  int trackElementIndex = 0;
  int obstacleId = 0;
  int lane = 0;
  float progress = 0.0f;

  TrackObstacleData() = default;
  TrackObstacleData(int trackElementIndex, int obstacleId, int lane, float progress)
      : trackElementIndex(trackElementIndex), obstacleId(obstacleId), lane(lane), progress(progress) {}
};

// A stored test track: piece and obstacle names, their ids and the obstacles' places. Nothing
// reads it in play.
class TrackLevel final : public engine::DataAsset {
 public:
  using engine::DataAsset::DataAsset;

  std::vector<std::string> elements;
  std::vector<std::string> obstacles;
  std::vector<int> elementsId;
  std::vector<TrackObstacleData> obstaclesData;
};

}  // namespace game
