#pragma once

#include "engine/engine.hpp"

namespace game {

// A banner that blinks after a lost life while lives remain: 1 s after the loss it shows for
// 0.5 s and hides for 0.5 s, `blinkCount` times (scaled game time).
class LifeLostInfo : public engine::Component {
 public:
  void Start() override;

  engine::Ref<engine::GameObject> lifeLostInfoParent;
  int blinkCount = 3;

 private:
  void HandleLiveLost();
  engine::Routine ShowLifeLostInfo();
  void SetShown(bool shown);
};

}  // namespace game
