#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Short animated race texts: close overtakes ("NEAR MISS!", "WELL DONE!", "GOOD JOB!" in turn,
// at most one a second), a wheelie that has lasted a second ("WHEELIE BONUS!", once per
// wheelie) on the `top` labels in turn, and every crash ("CRASH!") on the first `center` label.
// The texts run on game time, so they stand still while the game is paused.
class Notifications : public engine::Component {
 public:
  struct Data {
    engine::Text* label = nullptr;
    std::string text;
    int type = 0;  // 0 overtake, 1 wheelie, 2 crash
  };

  static constexpr const char* StuntText = "WHEELIE BONUS!";
  static constexpr const char* CollisionText = "CRASH!";

  std::vector<engine::Ref<engine::Text>> top;
  std::vector<engine::Ref<engine::Text>> center;
  engine::Ref<engine::Image> dimmer;
  std::vector<std::string> nearMissTexts = {"NEAR MISS!", "WELL DONE!", "GOOD JOB!"};

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void NearMiss();
  void Stunt();
  void StuntEnded();
  void Collision();

 private:
  engine::Routine Notification(Data data);
  void Begin(const engine::Ref<engine::Text>& label, std::string text, int type);
  [[nodiscard]] bool TooSoon() const;

  float tick_ = 0.0f;
  std::size_t topIndex_ = 0;
  std::size_t nearMissIndex_ = 0;
  int stuntIndex_ = 0;
  int shownStuntIndex_ = -1;
};

}  // namespace game
