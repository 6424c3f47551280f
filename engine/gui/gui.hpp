#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/gui/gui_style.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

enum class GuiControlKind { Button, Label, TextField };

// One control drawn by a GUI pass, as recorded.
struct GuiControl {
  GuiControlKind kind = GuiControlKind::Label;
  Rect rect;
  std::string text;
  Color textColor = Color::White();
};

// The immediate-mode GUI. Rectangles are in GUI pixels: x to the right and y down from the
// screen's top-left corner. Once per frame, after the after-update calls, the pass raises
// `OnGUI`; its handlers draw controls through the GUI functions below, which are recorded (the
// last complete pass is `Drawn()`). Input is scripted for the next pass: a click makes the first
// button under it return true, typed text replaces what the first text field under it returns.
class Gui final : public EngineModule {
 public:
  explicit Gui(Engine& engine);

  // Subscribe with the owning component (Add(owner, method)), so drawing ends with it.
  Event<> OnGUI{"Gui.OnGUI"};

  void Click(Vector2 point) { click_ = point; }
  // Clicks the middle of the first button of the last pass labelled `label`; false (nothing
  // clicked) when the last pass drew none.
  bool Press(std::string_view label);
  void Type(Vector2 point, std::string text) { typed_.emplace(point, std::move(text)); }
  [[nodiscard]] const std::vector<GuiControl>& Drawn() const { return drawn_; }
  // The first control of the last pass showing `text`, or null.
  [[nodiscard]] const GuiControl* Find(std::string_view text) const;

  bool DoButton(const Rect& rect, std::string_view text, const GUIStyle& style);
  void DoLabel(const Rect& rect, std::string_view text, const GUIStyle& style);
  std::string DoTextField(const Rect& rect, std::string_view text, const GUIStyle& style);

 private:
  void RunPass();
  void Record(GuiControlKind kind, const Rect& rect, std::string_view text, const GUIStyle& style);

  std::vector<GuiControl> drawing_;
  std::vector<GuiControl> drawn_;
  std::optional<Vector2> click_;
  std::optional<std::pair<Vector2, std::string>> typed_;
};

// The drawing calls of a GUI pass, as game code writes them.
namespace GUI {
bool Button(const Rect& rect, std::string_view text);
void Label(const Rect& rect, std::string_view text);
void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
// The field's text after this pass's typing.
std::string TextField(const Rect& rect, std::string_view text);
}  // namespace GUI

}  // namespace engine
