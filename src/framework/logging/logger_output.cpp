#include "src/framework/logging/logger_output.hpp"

#include <cstdio>

#include "engine/core/log.hpp"

namespace framework {

void EngineOutput::Log(std::string_view message, unsigned, Severity severity) {
  switch (severity) {
    case Severity::Info:
      engine::Log::Instance().Write(engine::LogLevel::Info, message);
      break;
    case Severity::Warning:
      engine::Log::Instance().Write(engine::LogLevel::Warning, message);
      break;
    case Severity::Error:
      engine::Log::Instance().Write(engine::LogLevel::Error, message);
      break;
    default:
      break;
  }
}

void ConsoleOutput::Log(std::string_view message, unsigned, Severity severity) {
  if (severity != Severity::Info && severity != Severity::Warning && severity != Severity::Error) return;
  std::lock_guard lock(mutex_);
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace framework
