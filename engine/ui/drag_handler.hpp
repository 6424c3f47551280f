#pragma once

#include "engine/ui/pointer_event_data.hpp"

namespace engine {

// A component that wants to know when a finger pressed on its object (or on one below it)
// starts dragging: the input module calls the nearest such handler once per press, when the
// finger has moved the drag threshold away from where it went down.
class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;

 protected:
  IBeginDragHandler() = default;
  IBeginDragHandler(const IBeginDragHandler&) = default;
  IBeginDragHandler& operator=(const IBeginDragHandler&) = default;
  ~IBeginDragHandler() = default;
};

}  // namespace engine
