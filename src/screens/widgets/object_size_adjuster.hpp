#pragma once

#include <string_view>

#include "engine/engine.hpp"

namespace engine {
class Renderer;
class SpriteFont;
}  // namespace engine

namespace game {

// Writes a text into a sprite-font label and scales the label (this object) to fill a share of
// a box, shrinking or growing it: price and amount labels.
class ObjectSizeAdjuster : public engine::Component {
 public:
  void Awake() override { Init(); }

  void Init();
  // Sets and commits the text; rescales when this object is active.
  void Adjust(engine::SpriteFont& font, std::string_view text);
  // The fitting scale: the start scale times the proportion that fits the label's bounds (at the
  // start scale) into `fulfillmentFactor` of the box; the start scale for a (0, 0) box or a label
  // without extent.
  engine::Vector3 AdjustCalculateVector();

  bool useReferenceRenderer = false;
  engine::Ref<engine::Renderer> referenceRenderer;
  engine::Vector2 boundingBox;  // world units
  float fulfillmentFactor = 1.0f;
  float proportion = 1.0f;
  engine::Vector3 destScale = engine::Vector3::One();
  engine::Vector3 startScale = engine::Vector3::One();
  bool initialized = false;
};

}  // namespace game
