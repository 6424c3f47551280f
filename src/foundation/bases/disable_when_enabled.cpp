/*
 * Turns the object off from inside its own enable callback.
 */
#include "src/foundation/bases/disable_when_enabled.hpp"

namespace game {

void DisableWhenEnabled::OnEnable() { SceneObject().SetActive(false); }

}  // namespace game
