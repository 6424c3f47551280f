#pragma once

#include "src/framework/diagnostics/framework_exception.hpp"

namespace framework {

// A JSON text that cannot be read.
class InvalidJsonFormatException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
  [[nodiscard]] const char* TypeName() const override { return "InvalidJsonFormatException"; }
};

}  // namespace framework
