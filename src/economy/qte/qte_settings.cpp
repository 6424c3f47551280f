/*
 * Maps a stop time to a section and takes from it an outcome, a time multiplier or a colour. The
 * three lookups share one scan and differ in their fallback when nothing matches.
 */
#include "src/economy/qte/qte_settings.hpp"

namespace game::QTE {

void Output::Reach() {
  engine::Debug::Log(reachedLine_);
  Reached.Raise();
}

int QTESettings::Match(float time) const {
  const float ratio = time / totalTime;
  // With ratios 1.0, 0.5 and 0.25 in entries 0 to 2 and a total of 2 seconds, time 0.8 gives 0.4:
  // entry 2 is too small, so entry 1 wins.
  for (int i = static_cast<int>(sections.size()) - 1; i >= 0; --i)
    if (ratio <= sections[static_cast<std::size_t>(i)].ratio) return i;
  return -1;
}

void QTESettings::SetOutput(float time) {
  if (sections.empty()) {
    if (!emptyReported_) engine::Debug::LogWarning("QTESettings " + Name() + ": no sections; no output is reached");
    emptyReported_ = true;
    return;
  }
  const int match = Match(time);
  if (Output* output = sections[static_cast<std::size_t>(match < 0 ? 0 : match)].output) output->Reach();
}

float QTESettings::GetMultiplier(float time) const {
  const int match = Match(time);
  return match < 0 ? 1.0f : sections[static_cast<std::size_t>(match)].timeMultiplier;
}

engine::Color QTESettings::GetColor(float time) const {
  if (sections.empty()) return engine::Color::White();
  const int match = Match(time);
  return sections[static_cast<std::size_t>(match < 0 ? 0 : match)].color;
}

}  // namespace game::QTE
