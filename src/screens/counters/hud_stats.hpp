#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

class PlayerVehicleControler;
class PlayerVehicleController;
class GameplayController;

// One live counter of the run on the board HUD: the score, the speed, the distance, the time
// left, the current bonus streaks or the close-overtake combo. A counter whose state is off
// hides its optional object and keeps its last text. Miles and miles per hour where the bridge
// says so, else kilometres (x 1.609344).
//
// The text is built only when the shown value or the state changes, not every frame.
class HUDStats : public engine::Component {
 public:
  enum class CounterType { score = 0, speed = 1, distance = 2, highSpeed = 3, opposingLane = 4, timeToEnd = 5, comboUI = 6, stunts = 7 };
  static constexpr float kKilometresPerMile = 1.609344f;

  static const char* CounterTypeName(CounterType type);

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetMphOrKmh();
  void SetState(bool state, const std::string& count);

  CounterType counterType = CounterType::score;
  engine::Ref<engine::SpriteFont> counter;
  engine::Ref<engine::GameObject> disableWhenCounterIsInactive;
  bool lastState = false;
  std::string distanceUnit = "MI";
  std::string speedUnit = "MPH";
  float speedModifier = 1.0f;

 private:
  // The live targets of the sources (null where missing or not read).
  struct Sources {
    const PlayerVehicleControler* score;
    const PlayerVehicleController* bike;
    const GameplayController* run;
  };
  // The source the counter reads, searched for again while it is missing; the others null.
  [[nodiscard]] Sources Resolve();
  // The counter's state and a key of the value it shows (the text changes only with the key).
  void Measure(const Sources& from, bool& state, std::int64_t& key) const;
  // Writes the counter's text into `out` (cleared first); nothing for a value that converts to
  // nothing (the label then keeps its last text).
  void WriteText(const Sources& from, std::string& out) const;
  void FindSources();

  engine::Ref<PlayerVehicleControler> score_;
  engine::Ref<PlayerVehicleController> bike_;
  engine::Ref<GameplayController> run_;
  std::int64_t shownKey_ = INT64_MIN;
  std::string text_;  // the text to show, its room reused from change to change
};

}  // namespace game
