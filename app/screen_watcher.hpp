#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {
class Engine;
}
namespace game {
class Notifications;
}

namespace app {

// Watches the screen controller's panels, the ad requests and the race notifications, and
// reports each change once, as a player would see it ("screen menu", "map close shown", ...).
class ScreenWatcher {
 public:
  void Attach(engine::Engine& host);
  // The lines for what changed since the last poll.
  std::vector<std::string> Poll();

 private:
  // A condition reported when it turns true.
  struct Edge {
    bool was = false;
    bool Rise(bool now) {
      const bool rose = now && !was;
      was = now;
      return rose;
    }
  };

  engine::Engine* host_ = nullptr;
  Edge menu_, mapLoading_, mapAnimated_, close_, hud_, gameOver_, completed_, popUp_, restart_, video_;
  bool restartMap_ = false;  // the map up now is a restart pause's, also while it closes
  engine::Ref<game::Notifications> notifications_;
  std::vector<Edge> notices_;
};

}  // namespace app
