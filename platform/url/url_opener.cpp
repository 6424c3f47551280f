/*
 * Appends the address to the kept list, then writes it to the engine log.
 */
#include "platform/url/url_opener.hpp"

#include "engine/core/log.hpp"

namespace platform {

void UrlOpener::Open(std::string_view url) {
  opened_.emplace_back(url);
  engine::Debug::Log("Application: open URL \"" + std::string(url) + "\"");
}

}  // namespace platform
