#pragma once

// The UI canvas stand-in: canvases, their elements and the event dispatcher that turns touches
// into button clicks.
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/drag_handler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_down_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/screen_rect.hpp"
#include "engine/ui/standalone_input_module.hpp"
#include "engine/ui/text.hpp"
