#pragma once

#include <string>
#include <vector>

#include "engine/core/data_asset.hpp"
#include "engine/engine.hpp"
#include "engine/math/color.hpp"

namespace game::QTE {

// An outcome of a quick-time event; components listen to `Reached`.
class Output : public engine::DataAsset {
 public:
  explicit Output(std::string name) : engine::DataAsset(std::move(name)), reachedLine_("Reached output " + Name()) {}

  // Logs "Reached output <name>" and raises `Reached`.
  void Reach();

  engine::Event<> Reached{"QTE.Output.Reached"};

 private:
  std::string reachedLine_;  // built once, logged on every reach
};

// The timing bands of a quick-time event. The outcome comes from `sections`, scanned from the
// last entry to the first: the first section whose `ratio` is at least time / `totalTime` wins,
// and section 0 when none does. The pass and perfect ratios only colour the displays.
class QTESettings : public engine::DataAsset {
 public:
  struct Section {
    std::string name;
    float ratio = 0.0f;
    float timeMultiplier = 1.0f;
    Output* output = nullptr;
    engine::Color color = engine::Color::White();
  };

  explicit QTESettings(std::string name) : engine::DataAsset(std::move(name)) {}

  // Reaches the matching section's output (section 0's when none matches); with no sections
  // there is no output to reach (logged once per settings asset).
  void SetOutput(float time);
  // The matching section's time multiplier, 1 when none matches.
  [[nodiscard]] float GetMultiplier(float time) const;
  // The matching section's colour, section 0's when none matches (white without sections).
  [[nodiscard]] engine::Color GetColor(float time) const;

  [[nodiscard]] const std::vector<Section>& Sections() const { return sections; }
  [[nodiscard]] float TotalTime() const { return totalTime; }
  [[nodiscard]] float PassMaxTime() const { return passMaxRatio * totalTime; }
  [[nodiscard]] float PerfectMaxTime() const { return perfectMaxRatio * totalTime; }
  [[nodiscard]] float PerfectMinTime() const { return perfectMinRatio * totalTime; }
  [[nodiscard]] float PassMinTime() const { return passMinRatio * totalTime; }

  float totalTime = 1.0f;  // seconds
  float passMaxRatio = 0.75f;
  float perfectMaxRatio = 0.5f;
  float perfectMinRatio = 0.25f;
  float passMinRatio = 0.0f;
  std::vector<Section> sections;
  engine::Color failColor = engine::Color::White();
  engine::Color passColor = engine::Color::White();
  engine::Color perfectColor = engine::Color::White();

 private:
  // The index of the matching section, or -1.
  [[nodiscard]] int Match(float time) const;

  bool emptyReported_ = false;
};

}  // namespace game::QTE
