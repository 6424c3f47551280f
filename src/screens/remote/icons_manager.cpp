/*
 * Turns the board on show into an icon state and registers that state's marked places with the
 * plug-in manager. A state set before `WaitForInitialization` has finished is only stored, and is
 * shown once `managerReady` is set. Placement runs as one named, delayed routine, so a change of
 * board can stop it before it registers anything. The pattern bars are separate: they follow the
 * manager's icon shown and hidden events.
 */
#include "src/screens/remote/icons_manager.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"

namespace game {

engine::Ref<IconsManager> IconsManager::instance_;

namespace {
constexpr float kReferenceScreen = 1536.0f;
// A 16:9 screen (about 1.78) counts as wide, a 16:10 one (1.6) as narrow.
constexpr float kWideAspect = 1.75f;
}  // namespace

IconsManager* IconsManager::Instance() {
  IconsManager* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("IconsManager not found!");
  return found;
}

IconsManager::AppState IconsManager::StateOf(MenuBoardType board) {
  switch (board) {
    case MenuBoardType::MainButtons: return AppState::MainButtons;
    case MenuBoardType::Settings: return AppState::Settings;
    case MenuBoardType::VideoComplete: return AppState::NoIcons;
    default: break;
  }
  const int value = static_cast<int>(board);
  // Boards without a case of their own share the menu pattern; a value outside the board range
  // gets no icons.
  return value >= 0 && value < kMenuBoardCount ? AppState::Menu : AppState::NoIcons;
}

IconsManager::AppState IconsManager::StateOf(GameBoardType board) {
  switch (board) {
    case GameBoardType::Pause: return AppState::Settings;
    case GameBoardType::GameOver: return AppState::EndScreen;
    case GameBoardType::VideoComplete:
    case GameBoardType::Gameplay: return AppState::NoIcons;
    default: break;
  }
  const int value = static_cast<int>(board);
  return value >= 0 && value < kGameBoardCount ? AppState::Menu : AppState::NoIcons;
}

void IconsManager::Awake() {
  // Bars that were authored active are hidden before an icon event can ask for them.
  HidePatternBars(0, 0);
  PluginManager::InteractiveIconWasShownEvent.Add(this, [this](int x, int y) { ShowPatternBar(x, y); });
  PluginManager::InteractiveIconWasHiddenEvent.Add(this, [this](int x, int y) { HidePatternBars(x, y); });
}

void IconsManager::Start() { StartRoutine("WaitForInitialization", WaitForInitialization()); }

engine::Routine IconsManager::WaitForInitialization() {
  // The loop yields before its first test, so even with the bridge already initialized two frame
  // ends pass before the screen is measured.
  do {
    co_await engine::EndOfFrame{};
  } while (!PluginsBinding::initialized);
  co_await engine::EndOfFrame{};
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  // Longer over shorter makes the ratio independent of orientation: 1920 x 1080 and 1080 x 1920
  // both give about 1.78. A zero side gives 1 instead of a division by zero.
  aspect = std::min(w, h) > 0.0f ? std::max(w, h) / std::min(w, h) : 1.0f;
  managerReady = true;
  // Shows the state that a board may have set during the wait.
  if (state != AppState::NoIcons) ShowIcons();
}

void IconsManager::SetState(AppState next) {
  state = next;
  // The state is stored before this test so that the initialization routine can pick it up.
  if (!managerReady) return;
  if (state != AppState::NoIcons) ShowIcons();
  else DisableIcons();
}

void IconsManager::RefresIcons() {
  if (state != AppState::NoIcons) ShowIcons();
}

void IconsManager::ShowIcons() {
  if (PluginManager::IsInReview()) return;
  // Clears the previous board's places and stops a pending placement, so that two patterns do not
  // mix.
  DisableIcons();
  StartRoutine("ShowIconsCor", ShowIconsCor(aspect > kWideAspect ? IconsPatternType::Wide : IconsPatternType::Narrow));
}

void IconsManager::DisableIcons() {
  StopRoutine("ShowIconsCor");
  if (!PluginManager::IsInReview()) PluginManager::UnregisterAllInteractiveIconPlaces(0.0f);
}

int IconsManager::GetIconSize(float defaultSize) const {
  const auto shorter = static_cast<float>(std::min(engine::Screen::Width(), engine::Screen::Height()));
  // A shorter side of 768 is half the reference, so a default size of 100 becomes 50.
  return static_cast<int>(shorter / kReferenceScreen * defaultSize);
}

const IconsManager::Pattern* IconsManager::PatternOf(AppState at) const {
  // A negative value turns into a huge index here, so the single upper bound check rejects it too.
  const auto index = static_cast<std::size_t>(at);
  return index < patterns.size() ? &patterns[index] : nullptr;
}

engine::Routine IconsManager::WaitForSec(float seconds) {
  // Measured on the real-time clock, so the game's time scale does not stretch the wait.
  const float until = engine::Time::RealtimeSinceStartup() + seconds;
  while (engine::Time::RealtimeSinceStartup() < until) co_await engine::EndOfFrame{};
}

engine::Routine IconsManager::ShowIconsCor(IconsPatternType type) {
  const Pattern* pattern = PatternOf(state);
  if (!pattern) {
    engine::Debug::LogWarning("IconsManager: no pattern for the board's state; no icons placed");
    co_return;
  }
  const bool wide = type == IconsPatternType::Wide;
  // The list is copied and the size computed before the routine suspends; after the wait `pattern`
  // is not touched again, so `patterns` may change in the meantime.
  const std::vector<engine::Ref<engine::Transform>> parents =
      wide ? pattern->widePositionsParents : pattern->narrowPositionsParents;
  const int size = GetIconSize(static_cast<float>(wide ? pattern->iconSizeWide : pattern->iconSizeNarrow));
  // Remembered for `ShowPatternBar`, which must pick the bars of the same screen shape.
  actualPatternType = type;
  co_await WaitForSec(pattern->waitForShow);
  co_await engine::NextFrame{};
  const engine::Camera* camera = guiCamera.Get();
  if (!camera) co_return;
  for (const engine::Ref<engine::Transform>& each : parents) {
    const engine::Transform* parent = each.Get();
    if (!parent) continue;
    for (const engine::Transform* child : parent->Children()) {
      // Positions are read after the wait, so a place that moved in the meantime is registered
      // where it stands now.
      const engine::Vector3 screen = camera->WorldToScreenPoint(child->Position());
      PluginManager::RegisterInteractiveIconPlace(static_cast<int>(screen.x), static_cast<int>(screen.y), size);
    }
  }
}

void IconsManager::ShowPatternBar(int, int) {
  if (PluginManager::IsInReview()) return;
  const Pattern* pattern = PatternOf(state);
  if (!pattern) return;
  const auto& bars = actualPatternType == IconsPatternType::Wide ? pattern->wideBarsParents : pattern->narrowBarsParents;
  for (const engine::Ref<engine::GameObject>& bar : bars)
    if (engine::GameObject* object = bar.Get()) object->SetActive(true);
}

void IconsManager::HidePatternBars(int, int) {
  // Goes through the patterns of every state, because the state may have changed since the bars
  // were shown.
  for (const Pattern& pattern : patterns) {
    for (const engine::Ref<engine::GameObject>& bar : pattern.wideBarsParents)
      if (engine::GameObject* object = bar.Get()) object->SetActive(false);
    for (const engine::Ref<engine::GameObject>& bar : pattern.narrowBarsParents)
      if (engine::GameObject* object = bar.Get()) object->SetActive(false);
  }
}

}  // namespace game
