#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values compose parent first: world point = world position + world rotation *
// (world scale * local point), the world scale being the product of the scales up the chain.
// World values are cached and worked out again only after something up the chain changed. Euler angles are in degrees, applied z, then x, then y, and
// read back in [0, 360).
class Transform final : public Component {
 public:
  [[nodiscard]] Vector3 Position() const {
    RefreshWorld();
    return worldPosition_;
  }
  void SetPosition(Vector3 position);
  [[nodiscard]] Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    MarkWorldDirty();
  }

  [[nodiscard]] Quaternion Rotation() const {
    RefreshWorld();
    return worldRotation_;
  }
  void SetRotation(Quaternion rotation);
  // Exactly SetPosition(position) then SetRotation(rotation), marking the subtree once.
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  [[nodiscard]] Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) {
    localRotation_ = rotation;
    MarkWorldDirty();
  }
  [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  [[nodiscard]] Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  [[nodiscard]] Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    MarkWorldDirty();
  }
  // World scale as the product of the scales up the chain (exact without rotated non-uniform
  // parents).
  [[nodiscard]] Vector3 LossyScale() const {
    RefreshWorld();
    return worldScale_;
  }
  // Changes each time the world values are worked out again (after anything up the chain
  // changed), so a cache of something made from them knows when to make it again.
  [[nodiscard]] std::uint32_t WorldVersion() const {
    RefreshWorld();
    return worldVersion_;
  }
  // True while the world values are up to date: reading them, or the version, does no work.
  [[nodiscard]] bool WorldFresh() const { return !worldDirty_; }

  // The world rotation's matrix columns (its right, up and forward axes), kept with the world
  // values: turning points by them gives exactly Rotation() * point.
  [[nodiscard]] const std::array<Vector3, 3>& WorldAxes() const {
    RefreshWorld();
    return FreshAxes();
  }

  [[nodiscard]] Vector3 Forward() const { return RotateByAxes(WorldAxes(), Vector3::Forward()); }
  [[nodiscard]] Vector3 Right() const { return RotateByAxes(WorldAxes(), Vector3::Right()); }
  [[nodiscard]] Vector3 Up() const { return RotateByAxes(WorldAxes(), Vector3::Up()); }
  void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }

  [[nodiscard]] Vector3 TransformPoint(Vector3 point) const {
    RefreshWorld();
    return worldPosition_ + RotateByAxes(FreshAxes(), Vector3::Scale(worldScale_, point));
  }
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 point) const;
  [[nodiscard]] Vector3 TransformDirection(Vector3 direction) const { return RotateByAxes(WorldAxes(), direction); }
  // Exactly Quaternion::Inverse(Rotation()) * direction.
  [[nodiscard]] Vector3 InverseTransformDirection(Vector3 direction) const;
  [[nodiscard]] Vector3 TransformVector(Vector3 vector) const;
  [[nodiscard]] Vector3 InverseTransformVector(Vector3 vector) const;

  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());

  [[nodiscard]] Transform* Parent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] Transform* Root();
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent_)
      if (at == &ancestor) return true;
    return false;
  }
  [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a "/"-separated path of names below this transform.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // One flag per watched transform, kept by whoever watches them (engine use: the physics world,
  // for the transforms that carry its colliders). A watched transform sets its flag whenever its
  // world values go stale (its own or an ancestor's local values or parent changed), so the
  // watcher learns which of many transforms moved without reading any of them. It sets it too
  // whenever its own local values or parent change while its world values are stale. The flags
  // vector must outlive the watch; Unwatch ends it.
  using MovedFlags = std::vector<std::uint8_t>;
  void Watch(MovedFlags& flags, std::uint32_t slot) {
    movedFlags_ = &flags;
    movedSlot_ = slot;
  }
  void Unwatch() { movedFlags_ = nullptr; }
  [[nodiscard]] bool Watched() const { return movedFlags_ != nullptr; }
  [[nodiscard]] std::uint32_t WatchSlot() const { return movedSlot_; }

 private:
  friend class Engine;
  void Detach();
  // World position, rotation and scale are cached; a change of a local value or parent marks
  // the transform and its descendants. A clean transform always has clean ancestors, so the
  // marking stops at the first transform that is already marked.
  void MarkWorldDirty() {
    if (!worldDirty_)
      MarkSubtreeDirty();
    else if (movedFlags_)
      (*movedFlags_)[movedSlot_] = 1;  // stale already: a watcher that leaves it so still learns of the change
  }
  void MarkSubtreeDirty();
  void RefreshWorld() const {
    if (worldDirty_) WorkOutWorld();
  }
  void WorkOutWorld() const;
  // The world axes once the world values are fresh: made from the world rotation on first use.
  const std::array<Vector3, 3>& FreshAxes() const {
    if (!axesFresh_) WorkOutAxes();
    return worldAxes_;
  }
  void WorkOutAxes() const;
  // Whether the product of the world rotation with a local rotation that changes nothing is the
  // world rotation bit for bit; worked out once per fresh world rotation, for all the children
  // (defined with WorkOutWorld, its only user).
  inline bool IdentityKeepsRotation() const;

  // Hot fields first, in the order their users read them: the marking of a subtree takes the
  // watch, the children and their flags (side by side); working out world values takes the
  // parent, the flags and the parent's world values (the next lines), then its own local ones.
  std::uint32_t movedSlot_ = 0;
  MovedFlags* movedFlags_ = nullptr;
  std::vector<Transform*> children_;
  Transform* parent_ = nullptr;
  mutable bool worldDirty_ = true;
  mutable bool axesFresh_ = false;
  enum class Known : std::uint8_t { No, Yes, Unknown };
  mutable Known identityKeeps_ = Known::Unknown;
  mutable std::uint32_t worldVersion_ = 0;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::One();
  mutable std::array<Vector3, 3> worldAxes_{};
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
