/*
 * Runs one GUI pass a frame, in which the OnGUI handlers draw controls that are recorded and may
 * consume scripted input. A click or typed text waits in its optional until a matching control
 * takes it, and whatever is left is dropped when the pass ends. The GUI functions forward to the
 * Gui module of the current engine.
 */
#include "engine/gui/gui.hpp"

namespace engine {

namespace {
const GUIStyle kDefaultStyle;
}  // namespace

Gui::Gui(Engine& engine) { engine.AddFrameSystem([this] { RunPass(); }); }

void Gui::RunPass() {
  if (OnGUI.Empty()) {
    drawn_.clear();
  } else {
    drawing_.clear();
    OnGUI.Raise();
    // Until this swap drawn_ still holds the previous pass, so Find and Press called from a
    // handler see a complete list. Swapping also lets both vectors keep their storage.
    drawn_.swap(drawing_);
  }
  // Input lasts for one pass, even one without handlers; a click that hit no button must not press
  // one drawn there later.
  click_.reset();
  typed_.reset();
}

void Gui::Record(GuiControlKind kind, const Rect& rect, std::string_view text, const GUIStyle& style) {
  drawing_.push_back(GuiControl{kind, rect, std::string(text), style.textColor});
}

const GuiControl* Gui::Find(std::string_view text) const {
  for (const GuiControl& control : drawn_)
    if (control.text == text) return &control;
  return nullptr;
}

bool Gui::DoButton(const Rect& rect, std::string_view text, const GUIStyle& style) {
  Record(GuiControlKind::Button, rect, text, style);
  if (!click_ || !rect.Contains(*click_)) return false;
  click_.reset();  // one click presses one button
  return true;
}

bool Gui::Press(std::string_view label) {
  for (const GuiControl& control : drawn_) {
    if (control.kind != GuiControlKind::Button || control.text != label) continue;
    // Only stores a click for the next pass to deliver. The button is hit by position, so an
    // overlapping button drawn before it takes the click instead.
    click_ = Vector2{control.rect.x + control.rect.width * 0.5f, control.rect.y + control.rect.height * 0.5f};
    return true;
  }
  return false;
}

void Gui::DoLabel(const Rect& rect, std::string_view text, const GUIStyle& style) {
  Record(GuiControlKind::Label, rect, text, style);
}

std::string Gui::DoTextField(const Rect& rect, std::string_view text, const GUIStyle& style) {
  std::string result(text);
  if (typed_ && rect.Contains(typed_->first)) {
    result = std::move(typed_->second);
    typed_.reset();
  }
  // Recorded after the replacement, so the drawn list shows the new text.
  Record(GuiControlKind::TextField, rect, result, style);
  return result;
}

namespace GUI {
bool Button(const Rect& rect, std::string_view text) {
  return Engine::Current().GetModule<Gui>().DoButton(rect, text, kDefaultStyle);
}
void Label(const Rect& rect, std::string_view text) { Engine::Current().GetModule<Gui>().DoLabel(rect, text, kDefaultStyle); }
void Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  Engine::Current().GetModule<Gui>().DoLabel(rect, text, style);
}
std::string TextField(const Rect& rect, std::string_view text) {
  return Engine::Current().GetModule<Gui>().DoTextField(rect, text, kDefaultStyle);
}
}  // namespace GUI

}  // namespace engine
