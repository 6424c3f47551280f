#include "engine/core/transform.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/hierarchy_changes.hpp"
#include "engine/math/same_bits.hpp"

namespace engine {

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

// A clean transform has clean ancestors, so a child already marked has its whole subtree marked
// (and a watched one among them has set its flag, unless the watcher cleared the flags since: a
// watcher clears them only once it has brought every watched transform up to date).
//
// The children lie apart on the heap: the lines of their flags and child lists are all asked for
// before the first is read, so their misses overlap.
void Transform::MarkSubtreeDirty() {
  worldDirty_ = true;
  if (movedFlags_) (*movedFlags_)[movedSlot_] = 1;
  for (const Transform* child : children_) {
    __builtin_prefetch(&child->worldDirty_);
    __builtin_prefetch(&child->children_);
  }
  for (Transform* child : children_)
    if (!child->worldDirty_) child->MarkSubtreeDirty();
}

namespace {
// The bits of a rotation's x, y (first) and z, w (second) as two 64-bit words, two floats each.
struct RotationBits {
  std::uint64_t xy;
  std::uint64_t zw;
};
RotationBits BitsOf(Quaternion q) { return std::bit_cast<RotationBits>(q); }

constexpr std::uint64_t kSignBits = 0x8000000080000000u;
constexpr std::uint64_t kExponentBits = 0x7f8000007f800000u;
constexpr std::uint64_t kLowestExponentBits = 0x0080000000800000u;
constexpr std::uint64_t kLowestBits = 0x0000000100000001u;

// x, y and z zeros of either sign and w exactly 1.
bool ChangesNothing(Quaternion r) {
  const RotationBits bits = BitsOf(r);
  return (bits.xy & ~kSignBits) == 0 && (bits.zw & ~(kSignBits & 0xffffffffu)) == 0x3f80000000000000u;
}

// Both floats of the word finite (their exponent bits, plus one exponent step, stay below the
// sign bit) and neither -0 (the word with the sign bits flipped has no zero half).
bool FiniteAndNotMinusZero(std::uint64_t pair) {
  const std::uint64_t flipped = pair ^ kSignBits;
  return (((pair & kExponentBits) + kLowestExponentBits) & kSignBits) == 0 &&
         ((flipped - kLowestBits) & ~flipped & kSignBits) == 0;
}

// q * r is q bit for bit when r changes nothing and every component of q is finite and not -0:
// each component of the product is the matching one of q plus or minus three products with a
// zero of r (zeros of either sign, q being finite), and a sum c + (+-0) is c for c != 0 and +0
// for c = +0.
bool IdentityKeeps(Quaternion q) {
  const RotationBits bits = BitsOf(q);
  return FiniteAndNotMinusZero(bits.xy) && FiniteAndNotMinusZero(bits.zw);
}
}  // namespace

[[gnu::always_inline]] inline bool Transform::IdentityKeepsRotation() const {
  if (identityKeeps_ == Known::Unknown) identityKeeps_ = IdentityKeeps(worldRotation_) ? Known::Yes : Known::No;
  return identityKeeps_ == Known::Yes;
}

// The parent is brought up to date once; then its TransformPoint, Rotation() and LossyScale()
// are read straight from its fields, with the same arithmetic.
void Transform::WorkOutWorld() const {
  if (const Transform* parent = parent_) {
    parent->RefreshWorld();
    worldPosition_ =
        parent->worldPosition_ + RotateByAxes(parent->FreshAxes(), Vector3::Scale(parent->worldScale_, localPosition_));
    if (ChangesNothing(localRotation_) && parent->IdentityKeepsRotation())
      worldRotation_ = parent->worldRotation_;
    else
      worldRotation_ = parent->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(parent->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
  axesFresh_ = false;
  identityKeeps_ = Known::Unknown;
  ++worldVersion_;
}

// The axes are made from the rotation's bits alone, so a transform turned exactly as its parent
// (a local rotation that changes nothing, as most children have) takes the parent's axes. The
// parent is fresh while this one is, so its rotation is still the one this was made from.
void Transform::WorkOutAxes() const {
  if (parent_ && SameBits(worldRotation_, parent_->worldRotation_))
    worldAxes_ = parent_->FreshAxes();
  else
    worldAxes_ = RotatedAxes(worldRotation_);
  axesFresh_ = true;
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation);
}

// Marking this transform leaves its parent as it was, so the rotation is turned back by the same
// parent rotation that SetRotation would read after SetPosition.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  if (const Transform* parent = parent_) {
    localPosition_ = parent->InverseTransformPoint(position);
    localRotation_ = Quaternion::Inverse(parent->Rotation()) * rotation;
  } else {
    localPosition_ = position;
    localRotation_ = rotation;
  }
  MarkWorldDirty();
}

namespace {
Vector3 DivideSafe(Vector3 value, Vector3 scale) {
  return {scale.x != 0.0f ? value.x / scale.x : 0.0f, scale.y != 0.0f ? value.y / scale.y : 0.0f,
          scale.z != 0.0f ? value.z / scale.z : 0.0f};
}

// Quaternion::Inverse(q) * v from the axes of q. Negating x, y and z is exact and leaves every
// product of two of them as it was, while the products with w change sign only; so the axes of
// the inverse are exactly the rows of `axes` (a + (-b) is a - b), and turning by them sums each
// row against v in the same order as RotateByAxes does.
Vector3 TurnBackByAxes(const std::array<Vector3, 3>& axes, Vector3 v) {
  return {axes[0].x * v.x + axes[0].y * v.y + axes[0].z * v.z, axes[1].x * v.x + axes[1].y * v.y + axes[1].z * v.z,
          axes[2].x * v.x + axes[2].y * v.y + axes[2].z * v.z};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  const std::array<Vector3, 3>& axes = WorldAxes();
  return DivideSafe(TurnBackByAxes(axes, point - worldPosition_), worldScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return TurnBackByAxes(WorldAxes(), direction);
}

Vector3 Transform::TransformVector(Vector3 vector) const {
  const Vector3 local = localRotation_ * Vector3::Scale(localScale_, vector);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
  return DivideSafe(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  const Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + delta * (Position() - point));
  SetRotation(delta * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  const Vector3 forward = target - Position();
  if (forward.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(forward, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* at = parent; at; at = at->parent_)
    if (at == this) return;  // a transform cannot become its own descendant
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkWorldDirty();
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    SetLocalScale(parent_ ? DivideSafe(scale, parent_->LossyScale()) : scale);
  }
  Engine& engine = Engine::Current();
  engine.GetModule<HierarchyChanges>().Note(*this);
  engine.OnHierarchyChanged(GetGameObject());
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  MarkWorldDirty();
}

Transform* Transform::Root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return at;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->GetGameObject().Name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
