#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/native_bridge.hpp"

namespace platform {

// `android.os.Bundle`: typed entries put by name ("putString", "putBoolean", "putInt",
// "putLong", "putFloat", "putDouble"), kept in the order they were put (a later put of the
// same key replaces the value in place).
class AndroidBundle final : public NativeObject {
 public:
  static constexpr const char* kClassName = "android.os.Bundle";

  [[nodiscard]] std::string ClassName() const override { return kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override;

  [[nodiscard]] const std::vector<std::pair<std::string, NativeValue>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, NativeValue>> entries_;
};

// A Java array made through `java.lang.reflect.Array.newInstance(type, length)`; its slots
// start as nothing.
class JavaArray final : public NativeObject {
 public:
  JavaArray(std::string elementType, int length) : elementType_(std::move(elementType)), slots_(static_cast<std::size_t>(length)) {}
  [[nodiscard]] std::string ClassName() const override { return "[" + elementType_; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override;
  [[nodiscard]] const std::string& ElementType() const { return elementType_; }
  [[nodiscard]] std::size_t Length() const { return slots_.size(); }

 private:
  std::string elementType_;
  std::vector<NativeValue> slots_;
};

// Registers the stand-ins of `android.os.Bundle` (made with `NativeBridge::NewObject`) and of
// `java.lang.reflect.Array` (static "newInstance" with the element class name and a length).
void InstallAndroidObjects();

}  // namespace platform
