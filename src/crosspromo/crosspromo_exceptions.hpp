#pragma once

#include <string>

#include "src/framework/diagnostics/framework_exception.hpp"

namespace crosspromo {

// An argument outside the values an operation accepts.
class ArgumentOutOfRangeException : public framework::ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(const std::string& paramName)
      : framework::ArgumentException("Specified argument was out of the range of valid values.", paramName) {}
  [[nodiscard]] const char* TypeName() const override { return "ArgumentOutOfRangeException"; }
};

// An operation the object does not support.
class NotSupportedException : public framework::FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "NotSupportedException"; }
};

// An ad handle used after it was destroyed.
class ObjectDisposedException : public framework::InvalidOperationException {
 public:
  ObjectDisposedException()
      : framework::InvalidOperationException("This ad is disposed and should no longer be used. Request new ad through the service.") {}
  [[nodiscard]] const char* TypeName() const override { return "ObjectDisposedException"; }
};

}  // namespace crosspromo
