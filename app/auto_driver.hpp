#pragma once

#include <array>

namespace engine {
class Collider;
}

namespace app {

// What the automatic player makes of one thing it sees.
struct Sighting {
  float ahead = 0.0f;    // along the bike's heading, centre to centre
  float across = 0.0f;   // relative to the bike's base line, as the shift measures it
  float reach = 0.0f;    // how close across the bike's centre may come to it
  float length = 0.0f;   // along the bike's heading
  float speed = 0.0f;    // its own speed along the bike's heading
  bool sameWay = false;  // a traffic car going the bike's way
  bool inTheWay = false;  // on the right-hand position ahead, holding the bike up
};

// The automatic player. It rides the right-hand position (released: cruising, and slowing down
// behind a car of its way) and holds the finger (faster, the left-hand position, where the
// oncoming traffic runs) to pass what holds it up, only when the left stays free for the whole
// pass; it releases again as soon as the right is free. It looks only at what a player sees: the
// cars and barriers around it, which way they go and where they are across the road.
class AutoDriver {
 public:
  // True to hold the finger on the screen this frame.
  bool Decide();

 private:
  std::array<engine::Collider*, 128> seen_{};
  std::array<Sighting, 128> sights_{};
  bool holding_ = false;
  float pressedAt_ = -1.0f;  // game time of the last press
};

}  // namespace app
