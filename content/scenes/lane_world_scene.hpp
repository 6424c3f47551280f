#pragma once

#include <string>
#include <vector>

#include "content/world/lane_world_templates.hpp"

namespace engine {
class Engine;
}

namespace content {

// The authored lane-block world ("LaneWorld"): straight block templates, traffic and obstacle
// templates, the lane bike, the waypoint and traffic managers, the floating origin, the bullets,
// the input manager with its steering control, and the run's hubs. The values are the scene's.
struct LaneWorldSettings {
  LaneBlockShape block;
  int blockTemplates = 6;       // one more than the first road needs
  float terrainLength = 200.0f;
  std::vector<LaneCarShape> cars{{"Sedan", {1.8f, 1.4f, 4.2f}, 50.0f},
                                 {"Van", {2.0f, 2.0f, 5.0f}, 45.0f},
                                 {"Coupe", {1.8f, 1.2f, 4.0f}, 55.0f}};
  int carCopies = 4;
  std::vector<engine::Vector3> obstacles{{1.5f, 1.0f, 1.0f}, {2.5f, 1.2f, 1.5f}};
  int obstacleCopies = 10;
  float obstacleRate = 0.5f;
  LaneBikeShape bike;
  float originRadius = 600.0f;
  int bullets = 1000;
  bool skidMarks = true;
};

// Builds the lane-block world into the scene being built.
void BuildLaneWorld(const LaneWorldSettings& settings);

inline constexpr const char* kLaneWorldScene = "LaneWorld";

// Registers the templates of a lane-block world with these settings and its scene (tests build
// smaller worlds under other names).
void RegisterLaneWorldScene(engine::Engine& engine, const LaneWorldSettings& settings = {},
                            const std::string& sceneName = kLaneWorldScene);

}  // namespace content
