#pragma once

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace engine {

// The readable name of the dynamic type of `value`, for log lines.
template <typename T>
std::string TypeName(const T& value) {
  int status = 0;
  const char* mangled = typeid(value).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return name;
}

}  // namespace engine
