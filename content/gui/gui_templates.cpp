/*
 * Builds the small GUI objects that lists, indicators and bars copy. Each builder assembles one
 * object on the GUI layer, and RegisterGuiTemplates ties the builders to their resource paths, so
 * it must run before anything asks for those paths.
 */
#include "content/gui/gui_templates.hpp"

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/touchui/bounds_object.hpp"
#include "src/touchui/button.hpp"

namespace content {

namespace {

using engine::GameObject;

constexpr float kDotSize = 0.3f;
constexpr engine::Vector2 kSegmentSize{0.2f, 0.5f};
constexpr engine::Vector2 kGridItemSize{1.0f, 1.0f};

// A negative result means that no layer has this name; layer 0 is used then, because an object's
// layer cannot be negative.
int GuiLayer() {
  const int layer = engine::LayerMask::NameToLayer(game::Layers::GUI);
  return layer >= 0 ? layer : 0;
}

GameObject* BuildIndicatorDot() {
  GameObject* dot = GameObject::Create("IndicatorDot");
  dot->SetLayer(GuiLayer());
  auto* frames = dot->AddComponent<engine::SpriteAnimation>();
  frames->SetSize({kDotSize, kDotSize});
  frames->defaultClipFrameCount = 2;
  // As wide and high as the sprite, so the touch area matches what is drawn; the small depth gives
  // the box a volume.
  dot->AddComponent<engine::BoxCollider>()->size = {kDotSize, kDotSize, 0.1f};
  dot->AddComponent<game::ObserverCollider>();
  dot->AddComponent<game::Button>()->buttonAnimationType = game::ButtonAnimationType::SpriteAnimation;
  return dot;
}

GameObject* BuildBarSegment() {
  GameObject* segment = GameObject::Create("BarSegment");
  segment->SetLayer(GuiLayer());
  segment->AddComponent<engine::Sprite>()->SetSize(kSegmentSize);
  return segment;
}

GameObject* BuildGridItem() {
  GameObject* item = GameObject::Create("GridItem");
  item->SetLayer(GuiLayer());
  item->AddComponent<engine::Sprite>()->SetSize(kGridItemSize);
  // Of the three templates, the grid item alone carries its bounds component.
  item->AddComponent<game::BoundsObject>();
  return item;
}

}  // namespace

void RegisterGuiTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.GetResources();
  // Passes a function and not a finished object, so the GUI layer is looked up when the builder
  // runs.
  resources.RegisterTemplate(kIndicatorDotPath, [] { return BuildIndicatorDot(); });
  resources.RegisterTemplate(kBarSegmentPath, [] { return BuildBarSegment(); });
  resources.RegisterTemplate(kGridItemPath, [] { return BuildGridItem(); });
}

}  // namespace content
