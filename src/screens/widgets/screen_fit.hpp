#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/drag_handler.hpp"

namespace engine {
class Camera;
class Collider;
struct Material;
}  // namespace engine

namespace game {

// The screen's shape: the longer side over the shorter, whatever the orientation (1 for an
// empty screen).
float ScreenAspect();

// The interface camera of the legacy boards, found again whenever the cached one is gone.
class Cameras : public engine::Component {
 public:
  static Cameras* Instance();
  static engine::Camera* OldMain();

  engine::Ref<engine::Camera> oldMain;

 private:
  static engine::Ref<Cameras> instance_;
};

// Places its object so that its collider's bounds touch a screen edge or corner, relative to the
// interface camera, 0.01 s of game time after its first update.
class MoveToEdge : public engine::Component {
 public:
  enum class ScreenEdge { Top = 0, Right = 1, Left = 2, Bottom = 3, RightBottom = 4, LeftBottom = 5, TopLeft = 6, TopRight = 7 };

  void Awake() override;
  void Start() override;
  void InvokeStart();

  ScreenEdge destinationEdge = ScreenEdge::Top;
  engine::Ref<engine::Collider> baseCollider;
  engine::Vector3 originPos;
  engine::Vector3 edge;
  engine::Vector3 tmpWorldPos;
};

// Stretches its object by the screen's aspect over 4:3 on the axes not ignored (x and y by
// default), once, when created.
class AspectScale : public engine::Component {
 public:
  void Awake() override;

  bool ignoreX = false;
  bool ignoreY = false;
  bool ignoreZ = true;
  float aspect = 0.0f;
  float aspectRatio = 1.0f;
  float origAspect = 4.0f / 3.0f;
  engine::Vector3 destScale;
};

// Switches its object off on a screen narrower than 1.75, when created.
class HideNarrowAspect : public engine::Component {
 public:
  void Awake() override;
};

// Gives its renderer an authored shared material when created.
class MaterialLoader : public engine::Component {
 public:
  void Awake() override;

  std::shared_ptr<engine::Material> material;
};

// Lets its camera draw only the legacy buttons' layer and the "GUI" layer.
class SetCullingMask : public engine::Component {
 public:
  void Start() override;
};

// Forwards the UI's begin-drag notification to an authored callback list.
class ScrollerHelper : public engine::Component, public engine::IBeginDragHandler {
 public:
  void OnBeginDrag(const engine::PointerEventData& data) override;

  std::vector<std::function<void(const engine::PointerEventData&)>> onBeginDrag;
};

}  // namespace game
