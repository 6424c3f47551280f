/*
 * Sets up a GUI made of world objects: an orthographic camera far from the road, a touch
 * dispatcher that looks through it, and buttons pinned to its corners. The pieces meet through
 * shared constants: the GUI layer selects what the dispatcher sees, and the camera's tag tells
 * each button which view to cling to. KeepGuiApart is a separate step on the engine's physics and
 * builds nothing.
 */
#include "content/gui/world_gui.hpp"

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/presentation/camera_type_command.hpp"
#include "src/touchui/button.hpp"
#include "src/touchui/cornered_element.hpp"
#include "src/touchui/drag_observer.hpp"

namespace content {

namespace {

using engine::GameObject;

// The GUI rig hangs far below the road, so that nothing of the world enters its view.
constexpr engine::Vector3 kGuiOrigin{0.0f, -500.0f, 0.0f};
// Half of the view's height, so the camera shows 10 units from top to bottom.
constexpr float kGuiViewHalfHeight = 5.0f;
constexpr float kSwitchSize = 1.2f;
constexpr engine::Vector2 kSwitchMargin{0.3f, 0.3f};

void BuildCameraSwitch() {
  GameObject* button = BuildGuiButton(kCameraSwitchName, game::ButtonActionType::Switch, kSwitchSize,
                                      game::CorneredElement::ScreenPlacement::TopRight, kSwitchMargin);
  // This component exists because the Switch action was asked for above; with another action the
  // lookup would find none.
  button->GetComponent<game::SwitchButtonAction>()->defaultState = true;
  button->AddComponent<game::CameraTypeCommand>();
}

}  // namespace

void BuildGuiRig() {
  const int guiLayer = engine::LayerMask::NameToLayer(game::Layers::GUI);
  GameObject* cameraObject = GameObject::Create(kGuiCameraName);
  // The tag is what buttons use to find this camera, through their camerasTag; the object's name
  // alone would not do.
  cameraObject->SetTag(kGuiCameraName);
  // Ten units in front of the buttons, which stand at the origin's own depth; that distance lies
  // between the clip planes at 0.3 and 20.
  cameraObject->GetTransform().SetPosition(kGuiOrigin + engine::Vector3{0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kGuiViewHalfHeight;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 20.0f;

  GameObject* dispatcher = GameObject::Create("DragObserver");
  auto* observer = dispatcher->AddComponent<game::DragObserver>();
  observer->Cam = camera;
  // A mask has one bit per layer: layer 5 would give 1 << 5 = 32. Without a GUI layer the mask is
  // 0 and selects nothing, which also avoids shifting by a negative number.
  observer->LayerMask = guiLayer >= 0 ? 1 << guiLayer : 0;
}

GameObject* BuildGuiButton(const std::string& name, game::ButtonActionType action, float size,
                           game::CorneredElement::ScreenPlacement placement, engine::Vector2 margin) {
  const int guiLayer = engine::LayerMask::NameToLayer(game::Layers::GUI);
  GameObject* button = GameObject::Create(name);
  button->SetLayer(guiLayer >= 0 ? guiLayer : 0);
  // Only a starting place at the rig's depth; the corner component below holds the final
  // placement.
  button->GetTransform().SetPosition(kGuiOrigin);
  button->AddComponent<engine::Sprite>()->SetSize({size, size});
  button->AddComponent<engine::BoxCollider>()->size = {size, size, 0.1f};
  button->AddComponent<game::ObserverCollider>();
  auto* surface = button->AddComponent<game::Button>();
  surface->buttonActionType = action;
  surface->buttonAnimationType = game::ButtonAnimationType::Scaling;
  // Adds the component that matches the action, so a new action type needs a case here or its
  // button gets none.
  switch (action) {
    case game::ButtonActionType::Switch:
      button->AddComponent<game::SwitchButtonAction>();
      break;
    case game::ButtonActionType::Hold:
      button->AddComponent<game::HoldButtonAction>();
      break;
    case game::ButtonActionType::Delayed:
      break;  // the button adds its own
  }
  // Goes with the Scaling type set above; the two have to change together.
  button->AddComponent<game::ScalingButtonAnimation>();
  auto* corner = button->AddComponent<game::CorneredElement>();
  corner->placement = placement;
  corner->margin = margin;
  // Must equal the tag that BuildGuiRig gives its camera.
  corner->camerasTag = kGuiCameraName;
  return button;
}

// The rig comes first, so that the camera exists before a button that refers to it.
void BuildWorldGui() {
  BuildGuiRig();
  BuildCameraSwitch();
}

void KeepGuiApart(engine::Engine& engine) {
  const int gui = engine.GetLayers().NameToLayer(game::Layers::GUI);
  // Without a GUI layer there is nothing to separate, and -1 would be no valid index for the calls
  // below.
  if (gui < 0) return;
  engine::PhysicsWorld& physics = engine.GetModule<engine::PhysicsWorld>();
  // The GUI layer's setting against itself is left as it was; each other layer is told to ignore
  // it.
  for (int layer = 0; layer < engine::LayerNames::kCount; ++layer)
    if (layer != gui) physics.IgnoreLayerCollision(gui, layer, true);
}

}  // namespace content
