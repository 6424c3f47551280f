/*
 * Writes the dialog's texts before starting the fade-in, and gives the stored callback to the
 * fade-out.
 */
#include "src/screens/pop_up.hpp"

#include <utility>

#include "engine/ui/text.hpp"

namespace game {

void PopUp::Show(const std::string& titleText, const std::string& messageText, const std::string& buttonText,
                 std::function<void()> onHide) {
  if (engine::Text* label = title.Get()) label->text = titleText;
  if (engine::Text* label = message.Get()) label->text = messageText;
  if (engine::Text* label = button.Get()) label->text = buttonText;
  onHide_ = std::move(onHide);
  SetActive(true);
}

// The exchange empties `onHide_` while handing the callback over, so a second `Hide` passes none.
void PopUp::Hide() { SetActive(false, false, std::exchange(onHide_, nullptr)); }

}  // namespace game
