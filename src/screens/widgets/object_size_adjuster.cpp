/*
 * Fits a label into a box by measuring it at its start scale and multiplying that scale by the
 * tighter of two ratios. Adjust writes the text first, then applies the scale that
 * AdjustCalculateVector returns. The box is either set directly or taken from a reference renderer
 * on each calculation.
 */
#include "src/screens/widgets/object_size_adjuster.hpp"

#include <limits>

#include "engine/render/renderer.hpp"
#include "engine/render/sprite_font.hpp"

namespace game {

void ObjectSizeAdjuster::Init() {
  initialized = true;
  startScale = GetTransform().LocalScale();
}

void ObjectSizeAdjuster::Adjust(engine::SpriteFont& font, std::string_view text) {
  // Covers a call that comes before Awake: the start scale has to be recorded before the first fit
  // changes it.
  if (!initialized) Init();
  font.text.assign(text);
  font.Commit();
  if (GetGameObject().ActiveInHierarchy()) GetTransform().SetLocalScale(AdjustCalculateVector());
}

engine::Vector3 ObjectSizeAdjuster::AdjustCalculateVector() {
  engine::Transform& own = GetTransform();
  // Measures from the start scale again, otherwise each call would build on the previous fit.
  own.SetLocalScale(startScale);
  if (useReferenceRenderer)
    if (const engine::Renderer* reference = referenceRenderer.Get()) {
      const engine::Vector3 size = reference->WorldBounds().Size();
      boundingBox = {size.x, size.y};
    }
  destScale = startScale;
  if (boundingBox.x == 0.0f && boundingBox.y == 0.0f) return destScale;
  const engine::Renderer* rend = GetGameObject().GetComponent<engine::Renderer>();
  if (!rend) return destScale;
  const engine::Vector3 s = rend->WorldBounds().Size();
  // An axis without extent (an empty text) does not limit the fit.
  constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  const float byX = s.x > 0.0f ? fulfillmentFactor * boundingBox.x / s.x : kNoLimit;
  const float byY = s.y > 0.0f ? fulfillmentFactor * boundingBox.y / s.y : kNoLimit;
  // The smaller ratio keeps both axes inside. A 4 by 1 label in a 2 by 1 box at factor 1 gives 0.5
  // and 1, so it is scaled by 0.5.
  proportion = engine::Mathf::Min(byX, byY);
  if (proportion == kNoLimit) return destScale;
  // Here z becomes 1, whereas the early returns keep the start scale's z.
  destScale = {startScale.x * proportion, startScale.y * proportion, 1.0f};
  return destScale;
}

}  // namespace game
