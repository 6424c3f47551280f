#include "app/garage_command.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/legacy_press.hpp"
#include "app/play_support.hpp"
#include "app/store_recorder.hpp"
#include "engine/engine.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "platform/sdk_stand_ins.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/colors_controller.hpp"
#include "src/economy/quests/quest.hpp"
#include "src/economy/quests/quest_display.hpp"
#include "src/economy/quests/quests_window.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/economy/wheels_controller.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/screens/user_interface.hpp"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Real seconds the menu gets before the first action: the SDK has started its ads (a first launch
// waits 6 s) and stored what it learns at start-up.
constexpr float kSettleSeconds = 8.0f;
// Real seconds after each action, and the longest wait for a video to end.
constexpr float kActionSeconds = 0.5f;
constexpr float kVideoWaitSeconds = 30.0f;
constexpr float kVideoSeconds = 3.0f;

// One garage run from engine start to quit. Except for the missing-folder case in RunGarage, the
// failures that end a run come from here, with their message on stderr, so the output stream
// carries results only.
class GarageSession {
 public:
  GarageSession(const GarageOptions& options, std::FILE* out) : options_(options), out_(out) {}
  int Run(const std::filesystem::path& data);

 private:
  void InstallDevice(engine::Engine& host);
  void StepFor(engine::Engine& host, float seconds);
  // Applies one action; false (with a message) when it cannot be applied at all.
  bool Apply(engine::Engine& host, const GarageAction& action);
  bool Press(engine::Engine& host, const std::string& name);
  // False (with a message) for a slot the quests window does not have.
  bool Claim(int slot);
  void Report(const GarageAction& action, const std::vector<StoreRecorder::Change>& changes);
  [[nodiscard]] Json State() const;
  void PrintState(const Json& state) const;

  // Held by reference: the caller's options have to outlive the session.
  const GarageOptions& options_;
  std::FILE* out_;
  // One entry per reported action. It is filled in both output modes, but only the JSON output
  // shows it.
  Json actions_ = Json::array();
};

// Has to run before the engine starts the menu, so that the start-up already meets the chosen ad
// behaviour and a privacy pop-up is accepted the moment it shows.
void GarageSession::InstallDevice(engine::Engine& host) {
  InstallPhoneStandIns();
  platform::PrivacyPopup::SetShownHandler([] { platform::PrivacyPopup::Accept(); });
  platform::MediationSdk& network = platform::MediationSdk::Of(host);
  // The policy becomes two switches: None gives no fill, Close gives a fill that ends early, and
  // Watch gives a fill that plays through.
  network.rewardedFill = options_.video != VideoPolicy::None;
  network.closeEarly = options_.video == VideoPolicy::Close;
  network.videoSeconds = kVideoSeconds;
}

// Steps whole frames until the engine's real-time clock has moved on by the given seconds, or the
// game quits. The clock decides the end, not a count of frames, and zero seconds step nothing.
void GarageSession::StepFor(engine::Engine& host, float seconds) {
  const float end = engine::Time::RealtimeSinceStartup() + seconds;
  while (engine::Time::RealtimeSinceStartup() < end && !host.HasQuit()) host.Step(kFrameSeconds);
}

// False makes Run stop with exit code 2, so a mistyped button name ends the command instead of
// being passed over.
bool GarageSession::Press(engine::Engine& host, const std::string& name) {
  if (PressLegacyButton(host, name)) return true;
  std::fprintf(stderr, "overtake: garage: no button \"%s\" in the menu\n", name.c_str());
  return false;
}

// Tells two failures apart. A slot that does not exist is a wrong argument and returns false,
// which ends the run; a slot that exists but cannot be claimed now only logs a warning and returns
// true, so the later actions still run.
bool GarageSession::Claim(int slot) {
  const game::UserInterface* screens = game::UserInterface::Instance();
  const game::Quests::UI::QuestsWindow* window = screens ? screens->questsWindow.Get() : nullptr;
  const int slots = window ? static_cast<int>(window->questDisplays.size()) : 0;
  // With three displays the slots 0 to 2 pass and 3 is refused. Without a window the count is 0,
  // so every slot is refused and the window pointer is not used below.
  if (slot < 0 || slot >= slots) {
    std::fprintf(stderr, "overtake: garage: claim %d: no quest slot %d (%s)\n", slot, slot,
                 slots > 0 ? ("slots 0 to " + std::to_string(slots - 1)).c_str() : "the menu has no quest slots");
    return false;
  }
  game::Quests::UI::QuestDisplay* display = window->questDisplays[static_cast<std::size_t>(slot)].Get();
  engine::Button* claim = display ? display->button.Get() : nullptr;
  if (!claim || !claim->interactable || !claim->GetGameObject().ActiveInHierarchy()) {
    engine::Debug::LogWarning("garage: quest slot " + std::to_string(slot) + " cannot be claimed now");
    return true;
  }
  // The click is raised on the button directly, without a touch, which is why its state is tested
  // first.
  claim->onClick.Raise();
  return true;
}

// Maps the action's name to the screen operation behind it, then steps frames until the result is
// in the store. True means that the run may go on, not that anything changed: an action without
// effect is reported as "nothing changed".
bool GarageSession::Apply(engine::Engine& host, const GarageAction& action) {
  game::UserInterface* screens = game::UserInterface::Instance();
  if (!screens) {
    std::fprintf(stderr, "overtake: garage: the menu has no screen controller\n");
    return false;
  }
  const std::string& name = action.name;
  if (name == "vehicle") {
    screens->ChangeVehicle(action.number, 5.0f);
  } else if (name == "unlock-vehicle") {
    screens->UnlockVehicle();
  } else if (name == "upgrade-vehicle") {
    screens->UpgradeVehicle();
  } else if (name == "upgrade-vehicle-video") {
    screens->UpgradeVehicleForFree();
  } else if (name == "character") {
    screens->ChangeCharacter(action.number, 5.0f);
  } else if (name == "unlock-character") {
    screens->UnlockCharacter();
  } else if (name == "try-character") {
    screens->TryCharacter();
  } else if (name == "press") {
    if (!Press(host, action.argument)) return false;
  } else if (name == "quests") {
    // Without a quests window the action is simply empty; only claim treats that as an error.
    if (game::Quests::UI::QuestsWindow* window = screens->questsWindow.Get()) window->Show();
  } else if (name == "claim") {
    if (!Claim(action.number)) return false;
  }
  // These frames come before the video check, so that a video which begins within them is still
  // waited for.
  StepFor(host, kActionSeconds);
  // A video asked for plays to its end (or its failure) before the next action.
  if (!game::Services::VideoProcess()) return true;
  // The bound keeps a video that never reports its end from holding up the run.
  const float end = engine::Time::RealtimeSinceStartup() + kVideoWaitSeconds;
  while (game::Services::VideoProcess() && engine::Time::RealtimeSinceStartup() < end) host.Step(kFrameSeconds);
  StepFor(host, 1.0f);  // what the video's answer starts (a claimed slot's next quest) settles
  return true;
}

// Builds the text line and the JSON entry from the same changes. If claim 0 raises my_coins from
// 100 to 250, the line reads "claim 0: my_coins 100 -> 250" and the entry keeps both values as a
// pair under my_coins.
void GarageSession::Report(const GarageAction& action, const std::vector<StoreRecorder::Change>& changes) {
  std::string line = action.Label() + ": ";
  Json changed = Json::object();
  for (const StoreRecorder::Change& change : changes) {
    // The object is empty only before the first change, so it also tells whether a separator is
    // due.
    if (!changed.empty()) line += ", ";
    line += change.key + " " + change.before + " -> " + change.after;
    changed[change.key] = Json::array({change.before, change.after});
  }
  if (changes.empty()) line += "nothing changed";
  actions_.push_back(Json{{"action", action.Label()}, {"changed", changed}});
  if (!options_.json) std::fprintf(out_, "%s\n", line.c_str());
}

// Reads the live controllers where they exist and falls back to stored or neutral values where
// they do not, so each member is present whatever the menu holds. PrintState relies on that, as it
// reads the members without checking for them. The JSON type keeps insertion order, so the order
// of the assignments is the order of the output.
Json GarageSession::State() const {
  using game::Values;
  const game::CoinsManager* wallet = game::CoinsManager::Instance();
  const game::CoinsShop* shop = game::CoinsShop::Instance();
  const game::VehicleUpgrades* upgrades = game::VehicleUpgrades::Instance();
  Json state;
  // The wallet's own amount comes first; the stored setting is read only when there is no wallet.
  state["coins"] = wallet ? wallet->CoinsAmount() : engine::Settings::GetInt("my_coins", 0);
  state["diamonds"] = Values::diamonds.Value();
  state["level"] = Values::level.Value();
  state["vehicle"] = Values::vehicle.Value();
  state["character"] = Values::character.Value();
  Json vehicles = Json::array();
  for (int i = 0; i < Values::kVehicleCount; ++i) {
    const auto type = static_cast<game::PlayerVehicleType>(i);
    // Counts on from Vehicle1, so vehicle 2 is the product two places after it. This holds only
    // while the shop lists its vehicle products in a row and in the order of the vehicle indexes.
    const auto product = static_cast<game::CoinsShop::ProductType>(static_cast<int>(game::CoinsShop::ProductType::Vehicle1) + i);
    using Parameter = game::VehicleUpgrades::ParameterType;
    auto levelOf = [&](Parameter parameter) { return upgrades ? upgrades->GetActualLevel(type, parameter) : 0; };
    const engine::Color paint = game::ColorsController::StoredColor(type);
    // "unlocked" comes from the saved values and "coin_unlocked" from the shop; they are separate
    // records and can differ. Wheels of -1 mean that no choice is stored for this vehicle.
    vehicles.push_back(Json{{"unlocked", Values::vehicleUnlocked[static_cast<std::size_t>(i)].Value()},
                            {"level", Values::vehicleLevel[static_cast<std::size_t>(i)].Value()},
                            {"coin_unlocked", shop && shop->IsProductUnlocked(product)},
                            {"speed", levelOf(Parameter::Speed)},
                            {"handling", levelOf(Parameter::Handling)},
                            {"braking", levelOf(Parameter::Braking)},
                            {"paint", Json::array({paint.r, paint.g, paint.b})},
                            {"wheels", engine::Settings::GetInt(game::PlayerVehicleTypeName(type) +
                                                                    game::WheelsController::kWheelsSuffix, -1)}});
  }
  state["vehicles"] = vehicles;
  Json characters = Json::array();
  for (int i = 0; i < Values::kCharacterCount; ++i)
    characters.push_back(Json{{"unlocked", Values::characterUnlocked[static_cast<std::size_t>(i)].Value()}});
  state["characters"] = characters;
  using game::UpgradesController;
  const UpgradesController* boosts = UpgradesController::Instance();
  Json levels = Json::object();
  for (int i = 0; i < UpgradesController::kUpgradeTypeCount; ++i) {
    const auto type = static_cast<UpgradesController::UpgradeType>(i);
    levels[UpgradesController::UpgradeTypeName(type)] = boosts ? boosts->GetActualLevel(type) : 0;
  }
  state["boosts"] = levels;
  Json stock = Json::object();
  for (int i = 0; i < UpgradesController::kTimeOfferTypeCount; ++i) {
    const auto type = static_cast<UpgradesController::TimeOfferType>(i);
    stock[UpgradesController::TimeOfferTypeName(type)] = boosts ? boosts->GetTimeOffersAmount(type) : 0;
  }
  state["stock"] = stock;
  // Stays an empty array when there is no quests window, which the text output prints as "none".
  Json quests = Json::array();
  const game::UserInterface* screens = game::UserInterface::Instance();
  if (const game::Quests::UI::QuestsWindow* window = screens ? screens->questsWindow.Get() : nullptr) {
    for (const game::Quests::Quest* quest : window->allQuests) {
      if (!quest) continue;
      // Looks for the display that is bound to this quest; -1 remains for a quest that no slot
      // shows at the moment.
      int slot = -1;
      for (std::size_t i = 0; i < window->questDisplays.size(); ++i)
        if (const auto* display = window->questDisplays[i].Get(); display && display->BoundQuest() == quest)
          slot = static_cast<int>(i);
      quests.push_back(Json{{"key", quest->saveKey},
                            {"slot", slot},
                            {"active", quest->IsActive()},
                            {"done", quest->Done()},
                            {"completed", quest->IsCompleted()},
                            {"progress", quest->Progress()},
                            {"objective", quest->objective}});
    }
  }
  state["quests"] = quests;
  return state;
}

// Takes its figures from the JSON value alone and asks no controller again, so the text cannot
// disagree with the JSON output. A member renamed in State has to be renamed here too.
void GarageSession::PrintState(const Json& state) const {
  std::FILE* out = out_;
  std::fprintf(out, "\nwallet: %d coins, %d diamonds\n", state["coins"].get<int>(), state["diamonds"].get<int>());
  std::fprintf(out, "level %d, vehicle %d, character %d\n", state["level"].get<int>(), state["vehicle"].get<int>(),
               state["character"].get<int>());
  for (std::size_t i = 0; i < state["vehicles"].size(); ++i) {
    const Json& v = state["vehicles"][i];
    const Json& paint = v["paint"];
    std::fprintf(out, "vehicle %zu: %s, level %d, coins %s, speed %d, handling %d, braking %d, paint %g %g %g, wheels %d\n", i,
                 v["unlocked"].get<bool>() ? "owned" : "locked", v["level"].get<int>(),
                 v["coin_unlocked"].get<bool>() ? "bought" : "not bought", v["speed"].get<int>(), v["handling"].get<int>(),
                 v["braking"].get<int>(), paint[0].get<double>(), paint[1].get<double>(), paint[2].get<double>(),
                 v["wheels"].get<int>());
  }
  // Lists the indexes of the unlocked characters: with 0 and 2 unlocked the line ends in "0 2".
  std::string owned;
  for (std::size_t i = 0; i < state["characters"].size(); ++i)
    if (state["characters"][i]["unlocked"].get<bool>()) owned += (owned.empty() ? "" : " ") + std::to_string(i);
  std::fprintf(out, "characters owned: %s\n", owned.c_str());
  std::string line;
  for (const auto& [name, value] : state["boosts"].items()) line += (line.empty() ? "" : ", ") + name + " " + value.dump();
  std::fprintf(out, "boosts: %s\n", line.c_str());
  line.clear();
  for (const auto& [name, value] : state["stock"].items()) line += (line.empty() ? "" : ", ") + name + " " + value.dump();
  std::fprintf(out, "stock: %s\n", line.c_str());
  if (state["quests"].empty()) std::fprintf(out, "quests: none\n");
  for (const Json& quest : state["quests"]) {
    const int slot = quest["slot"].get<int>();
    const std::string where = slot >= 0 ? "slot " + std::to_string(slot) : "no slot";
    // The order of the tests matters. Done wins over the other flags, and a completed quest is
    // claimable only while it is active; one that is completed but not active falls through to
    // "waiting".
    const char* phase = quest["done"].get<bool>()     ? "done"
                        : quest["completed"].get<bool>() && quest["active"].get<bool>() ? "claimable"
                        : quest["active"].get<bool>() ? "active"
                                                      : "waiting";
    std::fprintf(out, "quest %s: %s, %s, %d/%d\n", quest["key"].get<std::string>().c_str(), where.c_str(), phase,
                 quest["progress"].get<int>(), quest["objective"].get<int>());
  }
}

// The order of the steps is the core of the command: wrap the store, build the engine, install the
// device, check the level, start the menu, let it settle, and only then act. Returns 0 when the
// actions were applied, 1 at level 1 and 2 when an action could not be applied.
int GarageSession::Run(const std::filesystem::path& data) {
  engine::EngineOptions engineOptions = GameEngineOptions(data, options_.randomSeed);
  // The recorder takes over the store the engine would have used and is handed to the engine in
  // its place, so the game's own writes pass through it.
  auto recorder = std::make_unique<StoreRecorder>(std::move(engineOptions.settings));
  // Taken before the pointer is moved into the engine options; it is the only way left to reach
  // the recorder afterwards.
  StoreRecorder& store = *recorder;
  engineOptions.settings = std::move(recorder);
  engine::Engine host(std::move(engineOptions));
  RegisterGameContent(host);
  InstallDevice(host);
  // Read from the saved values before the menu is started, so a refused run plays no frame.
  if (game::Values::level.Value() == 1) {
    std::fprintf(stderr,
                 "overtake: garage: at level 1 the game goes straight into the first run; play it first "
                 "(overtake play)\n");
    host.Quit();
    return 1;
  }
  host.Start("Menu");
  StepFor(host, kSettleSeconds);
  (void)store.TakeChanges();  // what the start-up itself stored
  for (const GarageAction& action : options_.actions) {
    // A failed action ends the run without the final state. In text mode the lines of the earlier
    // actions are already out; in JSON mode nothing has been printed.
    if (!Apply(host, action)) {
      host.Quit();
      return 2;
    }
    Report(action, store.TakeChanges());
  }
  Json state = State();
  // Added after State has filled the object, so the actions come last in the JSON.
  state["actions"] = actions_;
  if (options_.json) {
    std::fprintf(out_, "%s\n", state.dump(2).c_str());
  } else {
    PrintState(state);
  }
  host.Quit();
  // The handler is static and belongs to no engine, so it would otherwise stay installed after
  // this run.
  platform::PrivacyPopup::SetShownHandler({});
  return 0;
}

}  // namespace

// Chooses and creates the data folder before any engine exists. A folder that is already there is
// no error; one that cannot be created returns 1.
int RunGarage(const GarageOptions& options, std::FILE* out) {
  const std::filesystem::path data =
      options.dataFolder.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataFolder);
  std::error_code error;
  std::filesystem::create_directories(data, error);
  if (error) {
    std::fprintf(stderr, "overtake: cannot create the data folder %s: %s\n", data.string().c_str(), error.message().c_str());
    return 1;
  }
  // Switched off before the session builds its engine, so that the start-up's log lines are not
  // echoed either.
  if (options.json) engine::Log::Instance().SetEcho(false);
  GarageSession session(options, out);
  return session.Run(data);
}

}  // namespace app
