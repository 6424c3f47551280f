/*
 * Passes each line to standard error and to the captures attached at that moment. A LogCapture
 * attaches itself when constructed and detaches when destroyed, and the log holds only a plain
 * pointer to it. Write keeps the log's mutex while Add takes the capture's own, so the lock order
 * is log first, then capture. Detach needs the log's mutex too, so a capture cannot go away while
 * a line is being added to it.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

Log& Log::Instance() {
  static Log log;
  return log;
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  std::lock_guard lock(mutex_);
  if (echo_) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
  for (LogCapture* capture : captures_) capture->Add(level, text, context);
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

void Log::Attach(LogCapture* capture) {
  std::lock_guard lock(mutex_);
  captures_.push_back(capture);
}

void Log::Detach(LogCapture* capture) {
  std::lock_guard lock(mutex_);
  captures_.erase(std::remove(captures_.begin(), captures_.end(), capture), captures_.end());
}

LogCapture::LogCapture() { Log::Instance().Attach(this); }
LogCapture::~LogCapture() { Log::Instance().Detach(this); }

void LogCapture::Add(LogLevel level, std::string_view text, const Object* context) {
  std::lock_guard lock(mutex_);
  // The text is copied because the caller's view may not outlive the call.
  lines_.push_back({level, std::string(text), context});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so later lines or Clear don't disturb the reader.
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  // An empty text matches any line, but gives false when nothing was captured.
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

namespace Debug {
// Inside Debug, plain Log names this function, so the class needs its namespace.
void Log(std::string_view text) { engine::Log::Instance().Write(LogLevel::Info, text); }
void LogWarning(std::string_view text) { engine::Log::Instance().Write(LogLevel::Warning, text); }
void LogError(std::string_view text) { engine::Log::Instance().Write(LogLevel::Error, text); }
}  // namespace Debug

}  // namespace engine
