/*
 * Looks up layer numbers by name and keeps them in the order of kProjectLayers, which the
 * accessors index by position. Names must be in the engine's table before the first accessor call,
 * as later changes go unseen until a reset.
 */
#include "src/foundation/util/layers.hpp"

#include <string>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"

namespace game {

std::optional<Layers> Layers::instance_;

void Layers::ApplyProjectLayerTable(engine::LayerNames& table) {
  for (const Entry& entry : kProjectLayers) table.SetName(entry.layer, std::string(entry.name));
}

Layers::Layers() {
  for (std::size_t i = 0; i < kProjectLayers.size(); ++i) {
    const std::string_view name = kProjectLayers[i].name;
    numbers_[i] = engine::LayerMask::NameToLayer(name);
    if (numbers_[i] < 0)
      engine::Debug::LogError("Layers: the project has no physics layer named \"" + std::string(name) + "\"");
  }
}

const Layers& Layers::Get() {
  // The constructor is private, so the object is made here and moved in.
  if (!instance_) instance_.emplace(Layers());
  return *instance_;
}

}  // namespace game
