#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Object;

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  // The object the line was written about (an editor would select it), or null. Only compared,
  // never read: the object may be gone by the time a test looks.
  const Object* context = nullptr;
};

class LogCapture;

// The engine's console: info, warning and error lines to standard error and to every live
// capture. Safe to call from any thread.
class Log {
 public:
  // The process's console; it is the engine's output device and outlives every engine.
  static Log& Instance();

  void Write(LogLevel level, std::string_view text, const Object* context = nullptr);
  // Echo to standard error (on by default). Tests may switch it off to keep output short.
  void SetEcho(bool echo);

 private:
  friend class LogCapture;
  void Attach(LogCapture* capture);
  void Detach(LogCapture* capture);

  std::mutex mutex_;
  std::vector<LogCapture*> captures_;
  bool echo_ = true;
};

// Collects every line written to the console while it is alive (tests read it).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<LogLine> Lines() const;
  // True when some captured line contains `text`, at `level` when one is given.
  [[nodiscard]] bool Contains(std::string_view text) const;
  [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
  [[nodiscard]] std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text, const Object* context);

  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// The engine's logging calls, as game code writes them.
namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
}  // namespace Debug

}  // namespace engine
