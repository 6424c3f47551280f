/*
 * Keeps named animation parameters in one flat list and searches it from the front. Setters go
 * through `Find`, which adds a missing name, while getters go through `Lookup`, which never adds
 * one, so reading cannot make `HasParameter` true.
 */
#include "engine/animation/animation_state_controller.hpp"

namespace engine {

// The reference points into the vector, and a later call that adds a name may move the elements.
// The setters therefore use it at once and don't keep it.
AnimationStateController::Parameter& AnimationStateController::Find(std::string_view name) {
  for (Parameter& parameter : parameters_)
    if (parameter.name == name) return parameter;
  parameters_.push_back(Parameter{std::string(name)});
  return parameters_.back();
}

const AnimationStateController::Parameter* AnimationStateController::Lookup(std::string_view name) const {
  for (const Parameter& parameter : parameters_)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

void AnimationStateController::SetFloat(std::string_view name, float value) { Find(name).number = value; }
void AnimationStateController::SetBool(std::string_view name, bool value) { Find(name).flag = value; }
// The count only grows: two firings read as 2, and nothing here resets it.
void AnimationStateController::SetTrigger(std::string_view name) { ++Find(name).triggers; }

float AnimationStateController::GetFloat(std::string_view name) const {
  const Parameter* parameter = Lookup(name);
  return parameter ? parameter->number : 0.0f;
}

// Each name holds a number, a flag and a count side by side, so a name written only by `SetFloat`
// reads as false here.
bool AnimationStateController::GetBool(std::string_view name) const {
  const Parameter* parameter = Lookup(name);
  return parameter && parameter->flag;
}

int AnimationStateController::TriggerCount(std::string_view name) const {
  const Parameter* parameter = Lookup(name);
  return parameter ? parameter->triggers : 0;
}

bool AnimationStateController::HasParameter(std::string_view name) const { return Lookup(name) != nullptr; }

}  // namespace engine
