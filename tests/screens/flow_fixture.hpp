#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/scenes/game_scenes.hpp"
#include "content/scenes/menu_scene.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/ui.hpp"
#include "platform/ads/remote_config.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/quests/quests_window.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/screens/map/map.hpp"
#include "src/screens/pop_up.hpp"
#include "src/screens/user_interface.hpp"
#include "src/touchui/touch_observer.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"
#include "support/sdk_device.hpp"

namespace screens_testing {

// The game's content over an empty road: the menu scene with the screen controller, the game
// scenes, the UI's event dispatcher and the device's ad stand-ins. `Begin` sets the saved level
// and starts the menu.
class FlowFixture : public testing_support::SceneFixture {
 protected:
  FlowFixture() { Register(); }
  ~FlowFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
    testing_support::ResetSdkDevice();
  }

  // A fresh engine and process-wide state, for tests that go through several cases.
  void NewEngine() {
    Host().Quit();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{});
    Register();
  }

  void Register() {
    testing_support::ResetGameStatics();
    testing_support::ResetSdkDevice();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
    content::RegisterTrackTemplates(Host());
    content::RegisterVehicleTemplates(Host());
    content::RegisterWorldTemplates(Host());
    content::RegisterGameScenes(Host(), content::RoadPopulation::None);
    content::RegisterMenuScene(Host());
    testing_support::InstallSdkDevice(Host(), plist_);
  }

  std::string plist_ = testing_support::FastStartPlist();  // the SDK's property list of the next engine

  void Begin(int level) {
    game::Values::level.SetValue(level);
    Host().Start("Menu");
    engine::GameObject* dispatcher = engine::GameObject::Create("Event System");
    engine::DontDestroyOnLoad(dispatcher);
    dispatcher->AddComponent<engine::EventSystem>();
    dispatcher->AddComponent<engine::StandaloneInputModule>();
    Step();
    // From level 2 on the quests window opens with the menu; the player closes it.
    if (auto* quests = Screens().questsWindow.Get()) quests->SetActive(false, true);
  }

  game::UserInterface& Screens() { return *game::UserInterface::Instance(); }
  game::Map& Map() { return *Screens().map.Get(); }
  static bool Shown(const engine::Ref<game::AlphaAnim>& panel) { return panel && panel->Active(); }
  bool HudShown() { return Shown(Screens().hud); }

  // Steps frames until `done` holds or `seconds` of unscaled time have passed.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    const float end = engine::Time::UnscaledTime() + seconds;
    while (engine::Time::UnscaledTime() < end) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void StepSeconds(float seconds) { Host().StepSeconds(seconds); }

  // Play from the menu (at level 1 the game has started it) and wait for the run's HUD.
  void PlayToTheHud() {
    if (!Screens().PlayProcess()) Screens().Play();
    ASSERT_TRUE(StepUntil([&] { return HudShown() && !Screens().PlayProcess(); }, 10.0f));
  }

  engine::Button* ButtonNamed(const std::string& name) {
    for (engine::Button* button : Screens().GetGameObject().GetComponentsInChildren<engine::Button>(true))
      if (button->GetGameObject().Name() == name) return button;
    return nullptr;
  }
  // A tap at the centre of the button's rectangle, through the touch input.
  void TapAt(const std::string& name) {
    engine::Button* button = ButtonNamed(name);
    ASSERT_NE(button, nullptr) << name;
    const engine::Vector2 at =
        engine::ScreenRectOf(*button->GetGameObject().GetComponent<engine::RectTransform>()).Center();
    Host().GetInput().PressFinger(0, at);
    Step();
    Host().GetInput().ReleaseFinger(0);
    Step();
  }

  // The registered legacy button `name` of the loaded boards: the first one shown, else the
  // first one.
  static game::ButtonObserver* Legacy(const std::string& name) {
    game::TouchObserver* registry = game::TouchObserver::Instance();
    game::ButtonObserver* chosen = nullptr;
    for (const auto& ref : registry ? registry->RegisteredButtons() : std::vector<engine::Ref<game::ButtonObserver>>{}) {
      if (!ref || ref->GetGameObject().Name() != name) continue;
      if (!chosen || (!chosen->GetGameObject().ActiveInHierarchy() && ref->GetGameObject().ActiveInHierarchy()))
        chosen = ref.Get();
    }
    return chosen;
  }
  // Touches the legacy button `name` down and up, as a finger on it would, one frame apart.
  void Press(const std::string& name) {
    game::ButtonObserver* button = Legacy(name);
    ASSERT_NE(button, nullptr) << name;
    engine::Collider* collider = button->GetGameObject().GetComponent<engine::Collider>();
    button->OnTouchDown(collider);
    Step();
    button->OnTouchUp(collider);
    Step();
  }

  // The device's ad network.
  platform::MediationSdk& Mediation() { return platform::MediationSdk::Of(Host()); }
  platform::RemoteConfig& Remote() { return platform::RemoteConfig::Of(Host()); }
  // Steps until the ads provider has a rewarded video ready (the SDK starts with the screens).
  bool WaitForAds() {
    return StepUntil([] { return sdk::SCSDK::IsRewardedReady("CONTINUE") && sdk::SCSDK::IsInterstitialReady("RESTART"); }, 5.0f);
  }
  game::SOCore::IntVariable& Variable(const char* path) {
    return *Host().GetResources().Load<game::SOCore::IntVariable>(path);
  }
};

}  // namespace screens_testing
