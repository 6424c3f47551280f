#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/ui/image.hpp"
#include "src/economy/container.hpp"

namespace game {

class AlphaAnim;
class PlayerVehicleControler;
namespace Quests {
class Event;
}

// The in-run panel of driving events (overtake, near miss, wheelie): each shown event names
// itself, counts a combo when it comes within 3 s of the previous one, and pays 5 x the combo in
// bonus diamonds. Events closer than 0.1 s to the previous one, after the finish or after game
// over are dropped. The panel fades out 3 s after the last event.
class GameEvents : public engine::Component {
 public:
  enum class EventType { Overtake = 0, NearMiss = 1, Wheelie = 2 };

  static constexpr float kMinInterval = 0.1f;  // seconds of game time
  static constexpr float kComboWindow = 3.0f;
  static constexpr int kRewardPerCombo = 5;
  static constexpr float kWheelieTime = 0.75f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Show(EventType type);

  [[nodiscard]] int ComboCount() const { return comboCount_; }
  [[nodiscard]] int StuntIndex() const { return stuntIndex_; }

  // The panel's elements, its timer bar and its fader.
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::GameObject> name;
  engine::Ref<engine::GameObject> combo;
  engine::Ref<engine::GameObject> reward;
  engine::Ref<engine::Image> fill;
  engine::Ref<AlphaAnim> anim;
  // The quests' event channels (data assets).
  Quests::Event* overtaken = nullptr;
  Quests::Event* nearMiss = nullptr;
  Quests::Event* oneWheel = nullptr;
  Quests::Event* comboEvent = nullptr;

 private:
  enum Slot { kIcon = 0, kName = 1, kCombo = 2, kReward = 3 };

  void GameStarted();
  void FadeOut();
  void SetLabel(Slot slot, const std::string& text);
  engine::Routine ShowAnimation();

  std::array<std::optional<Container>, 4> containers_;
  engine::Ref<PlayerVehicleControler> score_;
  float tick_ = -3.0f;
  int stuntIndex_ = 0;
  int shownStuntIndex_ = -1;
  int comboCount_ = 0;
};

}  // namespace game
