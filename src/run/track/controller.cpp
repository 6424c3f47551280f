/*
 * Checks the joint list once at the start, then lets an endless routine move the joints round in a
 * chain.
 */
#include "src/run/track/controller.hpp"

namespace game {

void Controller::Start() {
  // This guard keeps index 0 and every `i % num` in `Generate` within the list.
  if (static_cast<int>(terrainElements.size()) < num) {
    engine::Debug::LogError("Controller on " + Name() + " needs " + std::to_string(num) +
                            " joints: the demonstration does not run");
    return;
  }
  StartRoutine("Generate", Generate());
}

engine::Routine Controller::Generate() {
  if (TerrainHelper* first = terrainElements[0].Get()) first->Trans().SetPosition(engine::Vector3::Zero());
  engine::Ref<TerrainHelper> last = terrainElements[0];
  co_await engine::WaitForSeconds{2.0f};
  for (int i = 1;; ++i) {
    TerrainHelper* joint = terrainElements[static_cast<std::size_t>(i % num)].Get();
    // An empty joint loses its turn and `last` stays, so the next joint attaches to the one placed
    // before.
    if (const TerrainHelper* placed = last.Get(); joint && placed) {
      joint->Trans().SetPosition(placed->GetNextPosition());
      joint->Trans().SetLocalRotation(placed->GetNextRotation());
      last = joint;
    }
    co_await engine::WaitForSeconds{2.0f};
  }
}

}  // namespace game
