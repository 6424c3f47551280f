/*
 * Delivers messages that passed the filter to the engine log or to standard output. Both
 * EngineOutput overloads end in WriteToEngine, which turns the severity into a log level.
 */
#include "src/framework/logging/logger_output.hpp"

#include <cstdio>

#include "engine/core/log.hpp"

namespace framework {

namespace {

void WriteToEngine(std::string_view message, Severity severity, const engine::Object* context) {
  switch (severity) {
    case Severity::Info:
      engine::Log::Instance().Write(engine::LogLevel::Info, message, context);
      break;
    case Severity::Warning:
      engine::Log::Instance().Write(engine::LogLevel::Warning, message, context);
      break;
    case Severity::Error:
      engine::Log::Instance().Write(engine::LogLevel::Error, message, context);
      break;
    default:
      break;
  }
}

}  // namespace

// The priority is unused: Logger has already applied it.
void EngineOutput::Log(std::string_view message, unsigned, Severity severity) { WriteToEngine(message, severity, nullptr); }

void EngineOutput::Log(std::string_view message, unsigned, Severity severity, const engine::Object& context) {
  WriteToEngine(message, severity, &context);
}

void ConsoleOutput::Log(std::string_view message, unsigned, Severity severity) {
  if (severity != Severity::Info && severity != Severity::Warning && severity != Severity::Error) return;
  // Keeps a message and its line break together when several threads write.
  std::lock_guard lock(mutex_);
  // Written by length, since a string_view need not end in a null character.
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace framework
