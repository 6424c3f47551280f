#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/engine.hpp"
#include "engine/math/ray.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/render/camera.hpp"

namespace game {

class ButtonEffect;
class ButtonObserver;

// The legacy button registry of a scene: it keeps the legacy buttons, puts them on a layer of
// their own (the lowest unnamed layer), announces registrations, and owns a ray-cast dispatch of
// touches to buttons. Its per-frame step is empty and nothing else calls the dispatch, so in the
// game no touch presses a legacy button; buttons are released only by direct OnTouchUp calls.
class TouchObserver : public engine::Component {
 public:
  using ButtonEvent = engine::Event<ButtonObserver&>;

  // The physics layer of every legacy button, chosen when a registry is created.
  static int buttonLayer;

  // The scene's registry, found on first use and cached; null while there is none.
  static TouchObserver* Instance();
  static void ResetForTests();

  bool touchesDisabled = false;  // written by the legacy bridge; not read
  ButtonEvent RegisteredButtonEvent{"TouchObserver.RegisteredButtonEvent"};
  ButtonEvent UnregisteredButtonEvent{"TouchObserver.UnregisteredButtonEvent"};
  engine::Ref<engine::Camera> guiCamera;

  [[nodiscard]] bool FreeTouchOn() const { return freeTouchOn_; }
  void SetFreeTouchOn(bool on) { freeTouchOn_ = on; }
  [[nodiscard]] engine::Vector2 FreeTouchPosition() const { return freeTouchPosition_; }
  void SetFreeTouchPosition(engine::Vector2 position) { freeTouchPosition_ = position; }
  [[nodiscard]] const std::vector<engine::Ref<ButtonObserver>>& RegisteredButtons() const { return registeredButtons_; }

  void RegisterButton(ButtonObserver& button);
  void UnregisterButton(ButtonObserver& button);

  // The dispatch (not driven in the game): a touch-down and a release by finger id, and the
  // mouse twins keyed by `source`.
  void SendTouchSignals(const engine::Touch& touch);
  void TouchFinished(const engine::Touch& touch);
  void SendTouchSignalsEditor(int source);
  void TouchFinishedEditor(int source);
  // Among the last ray's hits, the button-layer hit whose object lies at the smallest world z
  // (ties keep the earlier hit); the first hit when none is on the button layer.
  [[nodiscard]] engine::RaycastHit FindClosestRayHit() const;

  void Awake() override;

 private:
  void SignalsAt(engine::Vector3 screen, int key);
  void FinishedFor(int key);

  static engine::Ref<TouchObserver> instance_;

  std::vector<engine::Ref<ButtonObserver>> registeredButtons_;
  std::map<int, engine::Ref<engine::Collider>> connectedColliders_;
  engine::Ray ray_;
  std::vector<engine::RaycastHit> rayHits_;
  bool freeTouchOn_ = false;
  engine::Vector2 freeTouchPosition_;
};

// A legacy button on an object with a physics collider. It registers with the scene's registry
// when it starts and raises TouchDown and TouchUp with the touched collider (null when a caller
// releases it without a touch), after playing its ButtonEffect's press or release.
class ButtonObserver : public engine::Component {
 public:
  using TouchEventHandler = engine::Event<engine::Collider*>;

  TouchEventHandler TouchDown{"ButtonObserver.TouchDown"};
  TouchEventHandler TouchUp{"ButtonObserver.TouchUp"};
  bool dontSearchThisButton = false;  // registered, but not announced
  engine::Ref<ButtonEffect> effect;

  void OnTouchDown(engine::Collider* source);
  void OnTouchUp(engine::Collider* source);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<TouchObserver> registry_;
};

}  // namespace game
