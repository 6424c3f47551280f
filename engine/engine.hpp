#pragma once

// The stand-in engine's public surface for game code.
#include "engine/core/component.hpp"
#include "engine/core/data_asset.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"
#include "engine/storage/settings_store.hpp"
