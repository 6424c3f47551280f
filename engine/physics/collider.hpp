#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/collider_setting.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
class DenseColliders;
}

// Base of the shapes that take part in contacts and queries. A collider joins the physics world
// while it is enabled on an active object (OnEnable/OnDisable), so a switched-off or destroyed
// collider drops out at once; pairs it was touching end with an exit at that moment.
//
// The object's layer decides the layer-matrix and mask tests. `isTrigger` makes it a volume that
// reports OnTrigger* instead of OnCollision*. Field changes take effect at the next physics
// step or query: the fields a shape or filter is made from are ColliderSettings, which tell the
// physics world when assigned.
class Collider : public Component {
 public:
  // (`bool isTrigger`, declared last: see below.)

  // The body this collider moves with: the first enabled Rigidbody on its object or its parents.
  // Kept until a body is enabled or disabled on its object or an ancestor, or one of them takes
  // another parent.
  [[nodiscard]] Rigidbody* AttachedRigidbody() const;
  // World-space axis-aligned box around the shape, from the current transform.
  [[nodiscard]] engine::Bounds Bounds() const;
  // True while the collider takes part in contacts. False once it is switched off, its object
  // goes inactive or it is destroyed, also inside the exits that its leaving delivers: so an
  // exit handler tells a collider that moved out from one that vanished in place.
  [[nodiscard]] bool InWorld() const { return worldIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape in world space (engine use).
  virtual void ComputeWorldShape(physics_detail::WorldShape& shape) const = 0;
  // The same, kept from the last call while neither the transform's world values nor the
  // shape's settings changed (engine use).
  [[nodiscard]] virtual const physics_detail::WorldShape& WorldShape() const = 0;

  // The bits of a shape's settings (the fields besides the transform that it is made from, plain
  // values), as kept to tell whether they changed (engine use).
  static constexpr std::size_t kSettingsBytes = 24;
  using SettingBits = std::array<unsigned char, kSettingsBytes>;
  // Whether `settings` (a tuple of references, as a shape class's ShapeSettings() gives) are bit
  // for bit those kept, so that any change shows; and keeping them.
  template <typename... Settings>
  [[nodiscard]] static bool SameSettings(const SettingBits& kept, const std::tuple<const Settings&...>& settings);
  template <typename... Settings>
  static void KeepSettings(SettingBits& kept, const std::tuple<const Settings&...>& settings);
  // The fields the physics step reads of the colliders it looks at: the trigger flag and the
  // shape's settings after it (engine use: to ask for their cache lines ahead).
  [[nodiscard]] const void* StepFields() const { return &isTrigger; }

 protected:
  // WorldShape() of a shape made from the transform and `settings`. They are compared with those
  // the kept shape was made from; then `refresh` brings the kept shape up to date (it holds what
  // `refresh` made last time, or a default shape the first time). `kStepReadsKept`: the physics
  // step reads this kind's kept shape, so a kept shape made again tells it (a box's shape the step
  // makes in its own array, from its transform and settings, whose changes tell it themselves).
  template <bool kStepReadsKept, typename Refresh, typename... Settings>
  const physics_detail::WorldShape& KeptWorldShape(Refresh refresh, const std::tuple<const Settings&...>& settings) const;

 private:
  template <bool kStepReadsKept, typename Refresh, typename... Settings>
  [[gnu::noinline]] const physics_detail::WorldShape& RemakeWorldShape(
      Refresh refresh, const std::tuple<const Settings&...>& settings) const;

  friend class PhysicsWorld;
  friend class physics_detail::DenseColliders;

  mutable physics_detail::WorldShape shape_;
  mutable SettingBits shapeSettings_{};  // the bits of the settings it was made from
  mutable std::uint32_t shapeVersion_ = 0;
  mutable bool shapeKept_ = false;

  mutable Rigidbody* attachedRigidbody_ = nullptr;
  mutable bool attachedKnown_ = false;  // attachedRigidbody_ holds: no body or parent changed above it since
  int worldIndex_ = -1;                            // slot in the world's collider list; -1 when out

 protected:
  // What the settings tell when assigned (and a remade kept shape): set by the physics world.
  SettingsNotice notice_;

 public:
  // Last, so that the fields of a shape class follow it: the physics step reads the trigger flag
  // and the shape's settings of the colliders it looks at, and finds them side by side.
  ColliderSetting<bool> isTrigger{notice_, false};
};

template <typename... Settings>
bool Collider::SameSettings(const SettingBits& kept, const std::tuple<const Settings&...>& settings) {
  static_assert((sizeof(Settings) + ...) <= kSettingsBytes);
  return std::apply(
      [&kept](const Settings&... each) {
        const unsigned char* at = kept.data();
        bool same = true;
        ((same = same && std::memcmp(at, &each, sizeof(Settings)) == 0, at += sizeof(Settings)), ...);
        return same;
      },
      settings);
}

template <typename... Settings>
void Collider::KeepSettings(SettingBits& kept, const std::tuple<const Settings&...>& settings) {
  std::apply(
      [&kept](const Settings&... each) {
        unsigned char* at = kept.data();
        ((std::memcpy(at, &each, sizeof(Settings)), at += sizeof(Settings)), ...);
      },
      settings);
}

// The kept shape is checked without a call, so that the check needs no stack frame; a change
// makes it again out of line.
template <bool kStepReadsKept, typename Refresh, typename... Settings>
const physics_detail::WorldShape& Collider::KeptWorldShape(Refresh refresh,
                                                           const std::tuple<const Settings&...>& settings) const {
  const Transform& transform = GetTransform();
  if (shapeKept_ && transform.WorldFresh() && transform.WorldVersion() == shapeVersion_ &&
      SameSettings(shapeSettings_, settings))
    return shape_;
  return RemakeWorldShape<kStepReadsKept>(refresh, settings);
}

template <bool kStepReadsKept, typename Refresh, typename... Settings>
const physics_detail::WorldShape& Collider::RemakeWorldShape(Refresh refresh,
                                                             const std::tuple<const Settings&...>& settings) const {
  shapeVersion_ = GetTransform().WorldVersion();
  refresh(shape_);
  KeepSettings(shapeSettings_, settings);
  shapeKept_ = true;
  // The step reads the kept shape of this kind: it looks at it again.
  if constexpr (kStepReadsKept) notice_.Tell();
  return shape_;
}

}  // namespace engine
