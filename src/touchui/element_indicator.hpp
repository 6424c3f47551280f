#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/render/sprite.hpp"
#include "src/touchui/button.hpp"
#include "src/touchui/slide_list.hpp"

namespace game {

// One dot per page of a slide list, the dot of the page in focus lit (frame 1 of its sprite
// animation, frame 0 unlit). The dots show only while the list has more than one page. Dot i of
// n sits at x = -n/2 p + i p (p = dot width + separation), half a pitch left of centre.
// Clearing the list forgets the lit dot with the others.
class ElementIndicator : public engine::Component {
 public:
  engine::Ref<SlideList> slideList;
  // Template-built model of a dot: a sprite animation on an object with a collider and a Button.
  engine::Ref<engine::SpriteAnimation> indicatorModel;
  std::vector<engine::Ref<engine::SpriteAnimation>> indicators;
  engine::Ref<engine::SpriteAnimation> currentIndicator;
  float separation = 0.1f;
  float indicatorSize = 0.0f;

  void CreateIndicator();
  void PlaceIndicators();
  void SetIndicatorVisibility(bool visible);
  void HandleButtonUp(Button&) {}

  void Awake() override;

 private:
  void HandleElementAdded(ListElement& element);
  void HandleFocusChange(int page);
  void HandleListCleared();
};

}  // namespace game
