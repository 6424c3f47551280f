/*
 * Reacts to quick-time outputs being reached, either by storing a reward multiplier or by briefly
 * showing an object. Both components subscribe in Awake and drop their subscriptions on
 * destruction, because the handlers capture the component itself.
 */
#include "src/economy/qte/output_listeners.hpp"

#include <utility>

#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/socore/variables.hpp"

namespace game::QTE {

void GoldMultiplierSetter::Awake() {
  // With the flag already set, no output is listened to, so the 5 stays.
  if (noAds && noAds->Value()) return Set(5);
  if (noAds) listening_.push_back(noAds->ValueChanged.Subscribe([this](bool) { Set(5); }));
  const std::pair<Output*, int> outputs[] = {{x2, 2}, {x3, 3}, {x4, 4}, {x5, 5}, {x6, 6}};
  for (const auto& [output, multiplier] : outputs)
    if (output) listening_.push_back(output->Reached.Subscribe([this, value = multiplier] { Set(value); }));
}

void GoldMultiplierSetter::OnDestroy() { listening_.clear(); }

void GoldMultiplierSetter::Set(int multiplier) {
  if (goldMultiplier) goldMultiplier->SetValue(multiplier);
}

void ShowOnOutputReached::Awake() {
  if (!output) return;
  listening_ = output->Reached.Subscribe([this] {
    GetGameObject().SetActive(true);
    // A repeat restarts the wait: with a hideTime of 1, hits at 0 and 0.6 seconds hide the object
    // at 1.6.
    CancelInvoke("Hide");
    Invoke("Hide", hideTime, [this] { GetGameObject().SetActive(false); });
  });
  GetGameObject().SetActive(false);
}

void ShowOnOutputReached::OnDestroy() { listening_.Reset(); }

}  // namespace game::QTE
