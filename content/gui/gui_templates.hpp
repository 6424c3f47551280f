#pragma once

namespace engine {
class Engine;
}

namespace content {

// Template paths of the world-space GUI's copied models: a page-indicator dot (frame 0 unlit,
// frame 1 lit; with a collider and a button), a bar segment and a grid item. Lists, indicators
// and bars copy their models, and only template-built objects can be copied.
inline constexpr const char* kIndicatorDotPath = "GUI/IndicatorDot";
inline constexpr const char* kBarSegmentPath = "GUI/BarSegment";
inline constexpr const char* kGridItemPath = "GUI/GridItem";

void RegisterGuiTemplates(engine::Engine& engine);

}  // namespace content
