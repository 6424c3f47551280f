/*
 * Turns the state of the game's screens into text lines, one for each thing that has newly come up
 * since the previous poll. Poll reads the panels, the map, the video request and the race notices
 * afresh and passes each condition through an Edge, which lets out only the step from false to
 * true. A screen that stays up is therefore reported once, and again only after a poll has seen it
 * gone. Attach has to come first, as Poll gives no lines without a host.
 */
#include "app/screen_watcher.hpp"

#include <cstdio>

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/screens/hud/notifications.hpp"
#include "src/screens/map/level_display.hpp"
#include "src/screens/map/map.hpp"
#include "src/screens/pop_up.hpp"
#include "src/screens/user_interface.hpp"

namespace app {

namespace {

bool Active(const engine::Ref<game::AlphaAnim>& panel) {
  const game::AlphaAnim* each = panel.Get();
  return each && each->Active() && each->GetGameObject().ActiveInHierarchy();
}

bool On(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* each = object.Get();
  return each && each->ActiveInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
  const engine::Text* each = label.Get();
  return each ? each->text : std::string();
}

}  // namespace

void ScreenWatcher::Attach(engine::Engine& host) { host_ = &host; }

std::vector<std::string> ScreenWatcher::Poll() {
  std::vector<std::string> lines;
  game::UserInterface* screens = game::UserInterface::Instance();
  // Leaving here touches no Edge, so each keeps the state of the last full poll.
  if (!screens || !host_) return lines;
  game::Map* map = screens->map.Get();
  const bool mapUp = map && map->Active() && map->GetGameObject().ActiveInHierarchy();
  const bool loading = mapUp && On(map->loading) && screens->PlayProcess();
  // The main panel may still be active beneath the map, so the menu counts only while the map is
  // down.
  if (menu_.Rise(Active(screens->main) && !mapUp)) lines.emplace_back("screen menu");
  if (mapLoading_.Rise(loading)) {
    std::string stage;
    if (const game::LevelDisplays::LevelDisplay* card = map->levelDisplay.Get()) stage = TextOf(card->levelName);
    lines.push_back("screen map loading, stage " + stage);
  }
  // This latch outlives Restarting: once set it holds until the map is down, so a restart map that
  // is still closing is not reported as an ordinary map screen.
  if (!mapUp) restartMap_ = false;
  if (mapUp && screens->Restarting()) restartMap_ = true;
  if (mapAnimated_.Rise(mapUp && !loading && !restartMap_))
    lines.push_back("screen map, level " + std::to_string(game::Values::level.Value()));
  if (close_.Rise(mapUp && On(map->closeButton))) lines.emplace_back("map close shown");
  if (restart_.Rise(screens->Restarting() && engine::Time::TimeScale() == 0.0f)) lines.emplace_back("restart pause");
  // The HUD under a map (a restart pause) is not the screen shown.
  if (hud_.Rise(Active(screens->hud) && !mapUp)) lines.emplace_back("screen hud");
  if (gameOver_.Rise(Active(screens->gameOver))) {
    std::string line = "screen game over";
    // On level 1 the line ends without a continue time; from level 2 a duration of 5 adds ",
    // continue 5.0 s".
    if (game::Values::level.Value() > 1) {
      char text[64];
      std::snprintf(text, sizeof text, ", continue %.1f s", static_cast<double>(screens->ContinueDuration()));
      line += text;
    }
    lines.push_back(line);
  }
  if (completed_.Rise(Active(screens->levelCompleted)))
    lines.push_back("screen level completed, reward " + TextOf(screens->reward));
  const game::PopUp* popUp = screens->popUp.Get();
  if (popUp_.Rise(popUp && popUp->Active() && popUp->GetGameObject().ActiveInHierarchy()))
    lines.push_back("popup " + TextOf(popUp->title) + ": " + TextOf(popUp->message));
  if (video_.Rise(game::Services::VideoProcess()))
    lines.push_back(std::string("ad rewarded requested ") + game::Video::Name(game::Services::PendingPlacement()));
  // Searched for only until found, then kept for later polls.
  if (!notifications_)
    if (const game::AlphaAnim* hud = screens->hud.Get())
      notifications_ = hud->GetGameObject().GetComponentInChildren<game::Notifications>(true);
  const game::Notifications* notices = notifications_.Get();
  if (notices && Active(screens->hud)) {
    std::size_t index = 0;
    for (const auto* list : {&notices->top, &notices->center})
      for (const engine::Ref<engine::Text>& label : *list) {
        // Edges go by position across both lists: with two labels in top, the first in center uses
        // index 2. A label counts as shown when it has text and is not fully transparent.
        if (notices_.size() <= index) notices_.emplace_back();
        const engine::Text* text = label.Get();
        if (notices_[index++].Rise(text && !text->text.empty() && text->color.a > 0.0f))
          lines.push_back("notice " + text->text);
      }
  }
  return lines;
}

}  // namespace app
