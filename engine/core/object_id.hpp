#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Identity of an engine object: a slot in the engine's object table and that slot's
// generation. The slot is stored plus one so that a zero-initialised id is null; a destroyed
// object's slot gets a new generation, so stale ids never match a later object.
struct ObjectId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  [[nodiscard]] constexpr bool IsNull() const { return slot == 0; }
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
  friend constexpr auto operator<=>(ObjectId, ObjectId) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  std::size_t operator()(engine::ObjectId id) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.slot);
  }
};
