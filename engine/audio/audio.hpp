#pragma once

// The audio stand-in: clips and voices, recorded for the game and its tests to read.
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
