#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game::SOCore {
class BoolVariable;
class IntVariable;
}  // namespace game::SOCore

namespace game::QTE {

class Output;

// Sets the level reward's multiplier from the reached output (x2 to x6); with `noAds` set the
// multiplier is 5 whatever is reached. The multiplier is the same variable the screen flow reads
// as its reward multiplier.
class GoldMultiplierSetter : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  SOCore::IntVariable* goldMultiplier = nullptr;
  Output* x2 = nullptr;
  Output* x3 = nullptr;
  Output* x4 = nullptr;
  Output* x5 = nullptr;
  Output* x6 = nullptr;
  SOCore::BoolVariable* noAds = nullptr;

 private:
  void Set(int multiplier);

  std::vector<engine::Subscription> listening_;
};

// Shows its own object when the output is reached and hides it `hideTime` game seconds later.
class ShowOnOutputReached : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  Output* output = nullptr;
  float hideTime = 1.0f;

 private:
  engine::Subscription listening_;
};

}  // namespace game::QTE
