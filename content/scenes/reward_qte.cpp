/*
 * Sets up the timed event that multiplies a level's reward. RegisterRewardQteAssets stores the
 * time value, the sections and their outputs. BuildRewardQte then creates the lasting parts once,
 * namely the display, the counting label and the multiplier setter, and hooks a callback to the
 * panel's onShow that makes a new event object per showing. The event and the display meet in the
 * shared time variable, and the event's sections and the setter in the shared outputs, so the
 * assets have to be registered before the build.
 */
#include "content/scenes/reward_qte.hpp"

#include <memory>
#include <string>

#include "content/scenes/canvas_kit.hpp"
#include "engine/engine.hpp"
#include "engine/ui/image.hpp"
#include "src/economy/qte/output_listeners.hpp"
#include "src/economy/qte/qt_event.hpp"
#include "src/economy/qte/qte_display.hpp"
#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/socore/int_display.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/screens/user_interface.hpp"

namespace content {

namespace {

constexpr const char* kTime = "QTE/Time";
constexpr const char* kSettings = "QTE/Settings";
constexpr const char* kNoAds = "QTE/NoAds";
// The order matters twice: index i goes with kRatios[i], and OutputAt(i) is assigned to the
// multiplier i + 2. With the bands below, a stop at 0.5 of the span lies under the edge 0.6 but
// above 0.4, which makes it x4.
constexpr const char* kOutputs[] = {"QTE/x2", "QTE/x3", "QTE/x4", "QTE/x5", "QTE/x6"};
// Upper band edges as shares of the span, listed from the widest: an earlier stop pays more.
constexpr float kRatios[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};

engine::Resources& Assets() { return engine::Engine::Current().GetResources(); }

game::QTE::Output* OutputAt(int index) { return Assets().Load<game::QTE::Output>(kOutputs[index]); }

}  // namespace

void RegisterRewardQteAssets(engine::Engine& engine) {
  engine::Resources& resources = engine.GetResources();
  // The settings are registered last, so finding them means the other assets exist too. A repeated
  // call then changes nothing, and pointers already loaded stay valid.
  if (resources.Load<game::QTE::QTESettings>(kSettings)) return;
  resources.RegisterAsset(kTime, std::make_shared<game::SOCore::FloatVariable>("qteTime"));
  auto noAds = std::make_shared<game::SOCore::BoolVariable>("noAds");
  resources.RegisterAsset(kNoAds, noAds);
  auto settings = std::make_shared<game::QTE::QTESettings>("RewardQTE");
  for (int i = 0; i < 5; ++i) {
    // Cuts off the four characters of "QTE/", so the output is named "x2" and so on.
    auto output = std::make_shared<game::QTE::Output>(std::string(kOutputs[i]).substr(4));
    // The section keeps a plain pointer; the shared pointer registered on the next line is what
    // keeps the output alive.
    settings->sections.push_back({output->Name(), kRatios[i], 1.0f, output.get(), engine::Color::White()});
    resources.RegisterAsset(kOutputs[i], output);
  }
  resources.RegisterAsset(kSettings, settings);
}

namespace {

// The reward label's count: the screens write the plain reward, the event counts it to the
// multiplied one in the second before its video.
game::SOCore::UI::IntDisplay* RewardCount(engine::Text& label, game::SOCore::IntVariable* reward,
                                          game::SOCore::IntVariable* multiplier) {
  auto* count = label.GetGameObject().AddComponent<game::SOCore::UI::IntDisplay>();
  count->label = &label;
  count->variable = reward;
  count->multiplier = multiplier;
  // The same prefix the screens use, so the label's wording does not change when the count takes
  // over.
  count->prefix = game::UserInterface::kRewardPrefix;
  count->animate = true;
  count->autoUpdate = false;
  return count;
}

}  // namespace

void BuildRewardQte(game::AlphaAnim& levelCompleted, game::UserInterface& screens, engine::Text& rewardLabel,
                    game::SOCore::IntVariable* reward, game::SOCore::IntVariable* multiplier) {
  engine::GameObject& panel = levelCompleted.GetGameObject();
  game::SOCore::UI::IntDisplay* count = RewardCount(rewardLabel, reward, multiplier);
  // The setter sits on the controller's object rather than on the panel, so hiding the panel does
  // not switch it off.
  auto* setter = screens.GetGameObject().AddComponent<game::QTE::GoldMultiplierSetter>();
  setter->goldMultiplier = multiplier;
  setter->noAds = Assets().Load<game::SOCore::BoolVariable>(kNoAds);
  setter->x2 = OutputAt(0);
  setter->x3 = OutputAt(1);
  setter->x4 = OutputAt(2);
  setter->x5 = OutputAt(3);
  setter->x6 = OutputAt(4);

  // The display's own image takes the tap that stops the needle.
  engine::GameObject* shown = engine::GameObject::Create("RewardQTE", &panel.GetTransform());
  canvas_kit::Rect(*shown, {0, -150}, {800, 200});
  shown->AddComponent<engine::Image>();
  auto* display = shown->AddComponent<game::QTE::QTEDisplayCircles>();
  display->time = Assets().Load<game::SOCore::FloatVariable>(kTime);
  display->timeIndicator = engine::GameObject::Create("Needle", &shown->GetTransform())->AddComponent<engine::Image>();
  display->perfectCircle = &engine::GameObject::Create("Perfect", &shown->GetTransform())->GetTransform();

  // The slot for the current event is shared because the callback's captures are constant and may
  // be copied; through the pointer, all copies see and replace the same holder.
  auto current = std::make_shared<engine::Ref<engine::GameObject>>();
  engine::Ref<game::UserInterface> flow(&screens);
  engine::Ref<game::QTE::BaseQTEDisplay> drawn(display);
  engine::Ref<game::SOCore::UI::IntDisplay> counted(count);
  levelCompleted.onShow.Add(&levelCompleted, [current, flow, drawn, counted, &levelCompleted] {
    // On the first showing the slot is empty and nothing is destroyed. Later the previous event
    // goes first, so two events do not drive one display.
    if (engine::GameObject* old = current->Get()) engine::Destroy(old);
    engine::GameObject* holder = engine::GameObject::Create("RewardEvent", &levelCompleted.GetGameObject().GetTransform());
    auto* event = holder->AddComponent<game::QTE::AdQTE>();
    event->settings = Assets().Load<game::QTE::QTESettings>(kSettings);
    event->time = Assets().Load<game::SOCore::FloatVariable>(kTime);
    event->display = drawn;
    event->userInterface = flow;
    event->rewardDisplay = counted;
    *current = holder;
    // Comes last, because starting needs the settings, time and display assigned above.
    event->TryStartCounting();
  });
}

}  // namespace content
