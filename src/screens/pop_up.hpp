#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.hpp"
#include "src/foundation/bases/alpha_anim.hpp"

namespace engine {
class Text;
}

namespace game {

// The screen flow's one message dialog: a title, a message and a single button (bound to
// `Hide`). It fades in and out on real time and blocks touches to what lies behind it.
class PopUp : public AlphaAnim {
 public:
  // Fills the texts, keeps `onHide` (replacing an earlier one) and fades in.
  void Show(const std::string& titleText, const std::string& messageText, const std::string& buttonText,
            std::function<void()> onHide);
  // Fades out; the kept callback runs once the fade-out has ended.
  void Hide();

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> message;
  engine::Ref<engine::Text> button;

 private:
  std::function<void()> onHide_;
};

}  // namespace game
