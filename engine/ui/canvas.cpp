/*
 * Keeps the UiRegistry's list of canvases in step with components being switched on and off.
 */
#include "engine/ui/canvas.hpp"

#include "engine/ui/ui_registry.hpp"

namespace engine {

void Canvas::OnEnable() { Engine::Current().GetModule<UiRegistry>().Add(*this); }
void Canvas::OnDisable() { Engine::Current().GetModule<UiRegistry>().Remove(*this); }

}  // namespace engine
