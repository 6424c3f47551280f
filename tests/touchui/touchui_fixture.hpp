#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/touchui/drag_observer.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace touchui_testing {

// A world-space GUI: an 800 x 600 screen seen by an orthographic "GUICamera" of size 3 at z -10,
// so one world unit is 100 pixels and the world origin is the screen centre; a dispatcher with
// that camera. Fingers go in through the engine's feeder.
class TouchUiFixture : public testing_support::SceneFixture {
 protected:
  TouchUiFixture() {
    testing_support::ResetGameStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
    Host().GetInput().SetScreenSize(800, 600);
    engine::GameObject* cameraObject = engine::GameObject::Create("GUICamera");
    cameraObject->SetTag("GUICamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.0f;
    observer = engine::GameObject::Create("DragObserver")->AddComponent<game::DragObserver>();
    observer->Cam = camera;
  }
  ~TouchUiFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // Screen pixels of a world point.
  static engine::Vector2 Screen(float x, float y) { return {400.0f + 100.0f * x, 300.0f + 100.0f * y}; }

  // A touchable unit box at (x, y, z) with an ObserverCollider.
  static game::ObserverCollider* Target(const std::string& name, float x, float y, float z = 0.0f) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform().SetPosition({x, y, z});
    object->AddComponent<engine::BoxCollider>();
    return object->AddComponent<game::ObserverCollider>();
  }

  void Press(int finger, float x, float y) { Host().GetInput().PressFinger(finger, Screen(x, y)); }
  void Move(int finger, float x, float y) { Host().GetInput().MoveFinger(finger, Screen(x, y)); }
  void Release(int finger) { Host().GetInput().ReleaseFinger(finger); }
  void Cancel(int finger) { Host().GetInput().CancelFinger(finger); }

  engine::Camera* camera = nullptr;
  game::DragObserver* observer = nullptr;
};

// Writes "name.Event" for the dispatcher's touch events of targets and the NC events.
class EventLog {
 public:
  void Watch(game::ObserverCollider& target, const std::string& name) {
    target.TouchDown.Add([this, name](game::ObserverTouch&) { Write(name + ".TouchDown"); });
    target.BeginMove.Add([this, name](game::ObserverTouch&) { Write(name + ".BeginMove"); });
    target.Moving.Add([this, name](game::ObserverTouch&) { Write(name + ".Moving"); });
    target.EndMove.Add([this, name](game::ObserverTouch&) { Write(name + ".EndMove"); });
    target.TouchUp.Add([this, name](game::ObserverTouch&) { Write(name + ".TouchUp"); });
  }
  void WatchNC(game::DragObserver& observer) {
    observer.NCTouchDown.Add([this](game::ObserverTouch&) { Write("NC.TouchDown"); });
    observer.NCBeginMove.Add([this](game::ObserverTouch&) { Write("NC.BeginMove"); });
    observer.NCMoving.Add([this](game::ObserverTouch&) { Write("NC.Moving"); });
    observer.NCEndMove.Add([this](game::ObserverTouch&) { Write("NC.EndMove"); });
    observer.NCTouchUp.Add([this](game::ObserverTouch&) { Write("NC.TouchUp"); });
  }
  void Write(const std::string& line) {
    if (!text.empty()) text += ' ';
    text += line;
  }
  std::string text;
};

}  // namespace touchui_testing
