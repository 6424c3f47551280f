#pragma once

#include "engine/ui/pointer_event_data.hpp"

namespace engine {

// A component that wants to know when a finger goes down on its object (or on one below it):
// the input module calls the nearest such handler once per press, as the finger goes down.
class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;

 protected:
  IPointerDownHandler() = default;
  IPointerDownHandler(const IPointerDownHandler&) = default;
  IPointerDownHandler& operator=(const IPointerDownHandler&) = default;
  ~IPointerDownHandler() = default;
};

}  // namespace engine
