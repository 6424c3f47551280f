#pragma once

#include <mutex>
#include <string_view>

#include "src/framework/logging/severity.hpp"

namespace engine {
class Object;
}

namespace framework {

// A destination of log messages. Called from any thread; implementations protect themselves.
class ILoggerOutput {
 public:
  virtual ~ILoggerOutput() = default;
  virtual void Log(std::string_view message, unsigned priority, Severity severity) = 0;
  // A message about `context` (never null); an output that cannot show the object writes the
  // message alone.
  virtual void Log(std::string_view message, unsigned priority, Severity severity, const engine::Object& context) {
    Log(message, priority, severity);
    (void)context;
  }
};

// Writes to the engine console as an error, warning or information line by severity, with
// the context object when given; other severity values write nothing.
class EngineOutput final : public ILoggerOutput {
 public:
  static constexpr const char* kTypeName = "Orvantis.FilteredLogger.EngineOutput";
  void Log(std::string_view message, unsigned priority, Severity severity) override;
  void Log(std::string_view message, unsigned priority, Severity severity, const engine::Object& context) override;
};

// Writes each Info, Warning and Error message as one line to standard output.
class ConsoleOutput final : public ILoggerOutput {
 public:
  static constexpr const char* kTypeName = "Orvantis.FilteredLogger.ConsoleOutput";
  using ILoggerOutput::Log;
  void Log(std::string_view message, unsigned priority, Severity severity) override;

 private:
  std::mutex mutex_;
};

}  // namespace framework
