#pragma once

#include <string>

#include "engine/gui/gui_style.hpp"

namespace game {

// The text styles of debug labels: yellow warnings and red errors, two separate styles made
// once before first use.
class GUIStyles {
 public:
  static const engine::GUIStyle& WarningText() { return Get().warningText_; }
  static const engine::GUIStyle& ErrorText() { return Get().errorText_; }

 private:
  GUIStyles() {
    warningText_.textColor = engine::Color::Yellow();
    errorText_.textColor = engine::Color::Red();
  }
  static const GUIStyles& Get() {
    static const GUIStyles styles;
    return styles;
  }
  engine::GUIStyle warningText_;
  engine::GUIStyle errorText_;
};

// A debug label's text, shared by every label; it has no behaviour of its own.
struct GUIDebugLabel {
  inline static std::string labelContent;
};

}  // namespace game
