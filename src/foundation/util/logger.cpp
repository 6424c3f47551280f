/*
 * Lends one static buffer to the line being built and sends finished text to the engine's log by
 * level.
 */
#include "src/foundation/util/logger.hpp"

#include "engine/core/log.hpp"

namespace game {

std::string Logger::builder_;
bool Logger::building_ = false;

// A Line made while another holds the buffer uses its own local_, so a nested write cannot clear
// the outer text.
Logger::Line::Line() : text(building_ ? local_ : builder_), shared_(!building_) {
  if (shared_) {
    building_ = true;
    builder_.clear();
  }
}

Logger::Line::~Line() {
  // Only the Line that took the buffer gives it back.
  if (shared_) building_ = false;
}

void Logger::Emit(Type type, const std::string& text) {
  switch (type) {
    case Type::Error: engine::Debug::LogError(text); break;
    case Type::Warning: engine::Debug::LogWarning(text); break;
    case Type::Log: engine::Debug::Log(text); break;
    default: break;
  }
}

}  // namespace game
