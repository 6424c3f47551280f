/*
 * Stores template factories by path and hands out pointers to them without running them.
 */
#include "engine/core/resources.hpp"

namespace engine {

void Resources::RegisterTemplate(std::string path, TemplateFactory factory) {
  // Registering a path again replaces its factory in place.
  templates_[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

const TemplateFactory* Resources::FindTemplate(std::string_view path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace engine
