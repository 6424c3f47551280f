#pragma once

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace game {
class AlphaAnim;
class UserInterface;
namespace SOCore {
class IntVariable;
}
}  // namespace game

namespace content {

// The reward quick-time event's assets: the shared time value, the sections (x6 for the earliest
// stop down to x2), their outputs and the no-ads flag.
void RegisterRewardQteAssets(engine::Engine& engine);

// The event on the level-completed panel: its display, the multiplier setter (on `multiplier`,
// the screens' own reward multiplier) and the count of `rewardLabel` from the plain reward
// (`reward`) to the multiplied one once the player stops the needle. The screens outlive scenes,
// so a fresh event is created and started each time the panel shows; its one-shot start then
// allows one per level.
void BuildRewardQte(game::AlphaAnim& levelCompleted, game::UserInterface& screens, engine::Text& rewardLabel,
                    game::SOCore::IntVariable* reward, game::SOCore::IntVariable* multiplier);

}  // namespace content
