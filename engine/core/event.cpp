/*
 * Builds one error line from the event's name, adding the exception's text only when error is not
 * null.
 */
#include "engine/core/event.hpp"

#include <string>

namespace engine::detail {

void LogHandlerFailure(const char* eventName, const std::exception* error) {
  std::string text = std::string("Exception in a handler of ") + eventName;
  if (error) text += std::string(": ") + error->what();
  Debug::LogError(text);
}

}  // namespace engine::detail
