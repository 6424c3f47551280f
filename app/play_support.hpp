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

// The folder of the settings store and saved files when none is given:
// $XDG_DATA_HOME/overtake, else ~/.local/share/overtake.
std::filesystem::path DefaultDataFolder();
// The content folder: $OVERTAKE_CONTENT, else "content" beside the executable, else the source
// tree's, so a built player can be moved with its content.
std::filesystem::path ContentFolder();

// Processor seconds used by the player so far.
double CpuSeconds();

// The engine options of a play on the data folder `data`: the settings database and the
// persistent and cache folders there, and the seed of the engine's random numbers.
engine::EngineOptions PlayEngineOptions(const std::filesystem::path& data, std::uint64_t randomSeed);

// The engine options of the game on the data folder `data`: those of PlayEngineOptions, with the
// content folder's resources and the game's package name.
engine::EngineOptions GameEngineOptions(const std::filesystem::path& data, std::uint64_t randomSeed);
// Registers the game's layers, templates and scenes and the framework's load hooks with `host`,
// and the cross-promotion and SDK types the service facade starts.
void RegisterGameContent(engine::Engine& host);

// The phone's stand-ins: the native bridge (emptied), the locale, the privacy pop-up, the web
// views and the SDKs' native classes.
void InstallPhoneStandIns();

// One event line, stamped with `seconds`.
void PrintEventLine(std::FILE* out, float seconds, const char* format, va_list args);

// The end of a play: the JSON summary with --json, else the text one (after a blank line unless
// --quiet).
void PrintSummary(std::FILE* out, const PlayOptions& options, const std::string& json, const std::string& text);

}  // namespace app
