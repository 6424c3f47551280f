#pragma once

#include <string>

#include "engine/core/game_object.hpp"

namespace game {
class LaneMeasures;
}  // namespace game

namespace content {

// The road's cross-section, shared by every scenery: five lanes of 5.75 units, so that the
// bike's shift positions of +-0.25 x 11.5 around the line between lanes 1 and 2 are the centres
// of those two lanes.
inline constexpr int kLaneCount = 5;
inline constexpr float kLaneWidth = 5.75f;
inline constexpr float kRoadWidth = kLaneWidth * static_cast<float>(kLaneCount);
// Side barriers close the outer (side) lanes: they run along the inner edge of each side lane,
// inside the side lane, clear of the lanes driven.
inline constexpr float kBarrierOffset = kRoadWidth * 0.5f - kLaneWidth;
inline constexpr float kBarrierThickness = 0.5f;
inline constexpr float kBarrierHeight = 1.2f;
// Barrier boxes per piece side, in a line along the piece's lanes.
inline constexpr int kBarrierSegments = 4;

// The shape of one track piece: a stretch of road along a circular arc (a straight line when
// `turnDegrees` is 0), starting at the piece's origin and facing +z.
struct PieceShape {
  float length = 120.0f;     // along the centre line, world units
  float turnDegrees = 0.0f;  // heading change from entry to exit; negative turns left
};

// Builds a track piece named `name`: joints with corners and spawn markers at both ends, lanes
// laid out and measured, side barriers (layer "Barrier"), bicycle-track and broken-edge objects.
// With `measures`, lanes it has measured before are not measured again (a template's copies).
engine::GameObject* BuildTrackPiece(const std::string& name, const PieceShape& shape,
                                    game::LaneMeasures* measures = nullptr);

// Builds a track obstacle: a crash barrier across one lane (layer "BarrierCrash").
engine::GameObject* BuildTrackObstacle(const std::string& name);

}  // namespace content
