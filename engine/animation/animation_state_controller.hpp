#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

// An animation-state controller: float, bool and trigger parameters by name, as the game sets
// them. States and clips are not simulated; the values are recorded for tests to read. A
// parameter is created on its first write; reading an unknown one gives its zero value.
class AnimationStateController : public Component {
 public:
  // Room for a rider's parameters up front, so that a parameter first written during play (a
  // stunt's) allocates nothing.
  AnimationStateController() { parameters_.reserve(kExpectedParameters); }

  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  // Fires a trigger; every firing is counted.
  void SetTrigger(std::string_view name);

  [[nodiscard]] float GetFloat(std::string_view name) const;
  [[nodiscard]] bool GetBool(std::string_view name) const;
  // Times the trigger has fired.
  [[nodiscard]] int TriggerCount(std::string_view name) const;
  [[nodiscard]] bool HasParameter(std::string_view name) const;

 private:
  struct Parameter {
    std::string name;
    float number = 0.0f;
    bool flag = false;
    int triggers = 0;
  };
  Parameter& Find(std::string_view name);
  [[nodiscard]] const Parameter* Lookup(std::string_view name) const;

  static constexpr std::size_t kExpectedParameters = 16;
  std::vector<Parameter> parameters_;
};

}  // namespace engine
