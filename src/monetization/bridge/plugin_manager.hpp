#pragma once

#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace game {

// The facade of the older native plug-in layer. It is inert in this system: it is ready at
// once, never in review, and raises none of its events; icon places are recorded so that tests
// can see what the promo icons asked for.
class PluginManager : public engine::Component {
 public:
  static bool IsPluginManagerReady() { return true; }
  static bool IsInReview() { return false; }
  static bool CanShowRateThisApp() { return true; }

  static void RegisterInteractiveIconPlace(int x, int y, int s);
  static void UnregisterAllInteractiveIconPlaces(float timeToHide);
  // The icon places registered since the last unregistering (recorded).
  static int RegisteredIconPlaces() { return registeredIconPlaces_; }
  static void ResetForTests();

  static inline engine::Event<int, int> InteractiveIconWasShownEvent{"PluginManager.InteractiveIconWasShownEvent"};
  static inline engine::Event<int, int> InteractiveIconWasHiddenEvent{"PluginManager.InteractiveIconWasHiddenEvent"};
  static inline engine::Event<> RateThisAppSuccessEvent{"PluginManager.RateThisAppSuccessEvent"};
  static inline engine::Event<> RateThisAppFailEvent{"PluginManager.RateThisAppFailEvent"};

 private:
  static inline int registeredIconPlaces_ = 0;
};

}  // namespace game
