#pragma once

#include "src/framework/diagnostics/framework_exception.hpp"

namespace framework {

// The request itself failed: no connection, a refused or dropped connection, a broken
// transfer. No response (status 0) was received.
class HttpRequestException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "HttpRequestException"; }
};

// The request ran past its connect or total time-out and was abandoned.
class HttpTimeoutException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "TaskCanceledException"; }
};

// The response body was larger than the client accepts; the transfer was abandoned.
class HttpContentTooLargeException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "HttpContentTooLargeException"; }
};

}  // namespace framework
