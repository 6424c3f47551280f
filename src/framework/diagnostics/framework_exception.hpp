#pragma once

#include <stdexcept>
#include <string>

namespace framework {

// Base of the errors the framework reports through `Exceptions::Throw`. `ToString()` is the
// full text written to the console when the error is not thrown: the kind, ": " and the
// message.
class FrameworkException : public std::runtime_error {
 public:
  explicit FrameworkException(const std::string& message) : std::runtime_error(message) {}
  [[nodiscard]] virtual const char* TypeName() const { return "Exception"; }
  [[nodiscard]] std::string ToString() const { return std::string(TypeName()) + ": " + what(); }
};

// An argument outside what an operation accepts; `paramName` is appended as
// " (Parameter 'name')" when given.
class ArgumentException : public FrameworkException {
 public:
  explicit ArgumentException(const std::string& message, const std::string& paramName = {})
      : FrameworkException(paramName.empty() ? message : message + " (Parameter '" + paramName + "')") {}
  [[nodiscard]] const char* TypeName() const override { return "ArgumentException"; }
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(const std::string& paramName)
      : ArgumentException("Value cannot be null.", paramName) {}
  [[nodiscard]] const char* TypeName() const override { return "ArgumentNullException"; }
};

// An operation not valid in the object's current state.
class InvalidOperationException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "InvalidOperationException"; }
};

// A text that does not hold a value of the expected form.
class FormatException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "FormatException"; }
};

// A type that cannot be created or used as asked.
class TypeLoadException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "TypeLoadException"; }
};

}  // namespace framework
