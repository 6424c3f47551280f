#pragma once

// The UI canvas stand-in: recorded state of the canvas elements the game drives.
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
