#pragma once

#include <mutex>
#include <string_view>

#include "src/framework/logging/severity.hpp"

namespace framework {

// A destination of log messages. Called from any thread; implementations protect themselves.
class ILoggerOutput {
 public:
  virtual ~ILoggerOutput() = default;
  virtual void Log(std::string_view message, unsigned priority, Severity severity) = 0;
};

// Writes to the engine console as an error, warning or information line by severity; other
// severity values write nothing.
class EngineOutput final : public ILoggerOutput {
 public:
  static constexpr const char* kTypeName = "Orvantis.FilteredLogger.EngineOutput";
  void Log(std::string_view message, unsigned priority, Severity severity) override;
};

// Writes each Info, Warning and Error message as one line to standard output.
class ConsoleOutput final : public ILoggerOutput {
 public:
  static constexpr const char* kTypeName = "Orvantis.FilteredLogger.ConsoleOutput";
  void Log(std::string_view message, unsigned priority, Severity severity) override;

 private:
  std::mutex mutex_;
};

}  // namespace framework
