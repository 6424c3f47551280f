#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/command_line.hpp"
#include "engine/core/engine.hpp"

namespace app {

// What the player's two worlds share about a play session.

// The length of one frame of the headless player (60 frames per second).
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// Processor seconds used by the player so far.
double CpuSeconds();

// The engine options of a play on the data folder `data`: the settings database and the
// persistent and cache folders there, and the seed of the engine's random numbers.
engine::EngineOptions PlayEngineOptions(const std::filesystem::path& data, std::uint64_t randomSeed);

// One event line, stamped with `seconds`.
void PrintEventLine(std::FILE* out, float seconds, const char* format, va_list args);

// The end of a play: the JSON summary with --json, else the text one (after a blank line unless
// --quiet).
void PrintSummary(std::FILE* out, const PlayOptions& options, const std::string& json, const std::string& text);

}  // namespace app
