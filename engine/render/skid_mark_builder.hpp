#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// The scene's skid-mark mesh builder: strips of sections, each at a position with a surface
// normal, an intensity and the mark width in force.
//
// - Positions are given in world space and kept in the builder object's own space, as a mesh's
//   vertices are, so marks move with the builder's object (under a floating origin, with the
//   world they were drawn on).
// - `AddSkidMark` continues the strip whose last section is `lastIndex` (−1 starts a new one)
//   and returns the new section's index. An intensity of 0 or less adds nothing and returns −1,
//   so the strip ends; intensities above 1 count as 1.
// - Sections live in a fixed ring of `kMaxSections`: the oldest is overwritten, and a section
//   whose predecessor was overwritten starts its strip anew. Nothing is allocated once built.
class SkidMarkBuilder : public Component {
 public:
  static constexpr int kMaxSections = 1024;

  struct Section {
    Vector3 position;  // in the builder object's space
    Vector3 normal;
    float intensity = 0.0f;
    float width = 0.0f;
    int previous = -1;         // the strip's section before this one, or −1
    std::uint64_t serial = 0;  // 0 while the slot is empty
  };

  float markWidth = 0.275f;

  int AddSkidMark(Vector3 position, Vector3 normal, float intensity, int lastIndex);

  [[nodiscard]] const Section& At(int index) const { return sections_[static_cast<std::size_t>(index)]; }
  // The section's position in world space, where its object is now.
  [[nodiscard]] Vector3 WorldPosition(int index) const;
  // Sections added since the builder was created.
  [[nodiscard]] std::uint64_t SectionsAdded() const { return serial_; }
  // Strips started since the builder was created.
  [[nodiscard]] int StripsStarted() const { return strips_; }

 private:
  std::array<Section, kMaxSections> sections_{};
  std::uint64_t serial_ = 0;
  int next_ = 0;
  int strips_ = 0;
};

}  // namespace engine
