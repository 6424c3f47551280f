/*
 * Keeps the road going with a fixed set of blocks that move between a pool and the road. Awake
 * collects the templates; Start copies them into the pool, lays blocks until terrainLength is used
 * up and then listens to the car's triggers. From then on an enabled exit trigger adds a block at
 * the far end and puts the block being left back in the pool. AddTerrain attaches to
 * previousTerrainElement, which therefore has to name the block placed last. Listeners follow the
 * road through ElementPlaced and ElementDisabled.
 */
#include "src/world/terrain_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/physics/physics.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/level_manager.hpp"
#include "src/world/player_vehicle.hpp"
#include "src/world/terrain_element.hpp"

namespace game {

engine::Ref<TerrainManager> TerrainManager::instance_;

TerrainManager* TerrainManager::Instance() { return CachedInstance(instance_); }

int TerrainManager::NumberOfLanes() const {
  // Read from the template, which stays in the list after BuildPool has switched it off; without a
  // live first template the answer is 0.
  const TerrainElement* first = roadElementTypes.empty() ? nullptr : roadElementTypes.front().Get();
  return first ? static_cast<int>(first->waypoints.size()) : 0;
}

void TerrainManager::Awake() {
  roadElementTypes.clear();
  engine::Transform* first = GetTransform().GetChild(0);
  if (first)
    for (TerrainElement* block : first->GetGameObject().GetComponentsInChildren<TerrainElement>())
      roadElementTypes.emplace_back(block);
  if (roadElementTypes.empty())
    engine::Debug::LogError("TerrainManager: no block templates below its first child; the road stays empty");
}

void TerrainManager::Start() {
  BuildPool();
  LayInitialRoad();
  LevelManager* level = LevelManager::Instance();
  if (PlayerVehicle* car = level ? level->PlayerVehicle() : nullptr)
    car->TriggerEntered.Add(this, &TerrainManager::OnPlayerTriggerEntered);
  else
    engine::Debug::LogError("TerrainManager: no lane-world player vehicle in the scene; blocks are not recycled");
}

void TerrainManager::BuildPool() {
  engine::GameObject* parent = engine::GameObject::Create("TerrainInstances", &GetTransform());
  parent->GetTransform().SetPosition(engine::Vector3::Zero());
  terrainInstancesParent = parent;
  for (const engine::Ref<TerrainElement>& type : roadElementTypes) {
    TerrainElement* block = type.Get();
    if (!block) continue;
    engine::GameObject& original = block->GetGameObject();
    engine::GameObject* copy = engine::Instantiate(original, original.GetTransform().Position(),
                                                   original.GetTransform().Rotation(), &parent->GetTransform());
    copy->SetName(original.Name() + "1");
    if (TerrainElement* element = copy->GetComponent<TerrainElement>())
      availableRoadElements.emplace_back(element);
    else
      engine::Debug::LogError("TerrainManager: the copy of " + original.Name() + " carries no block");
    original.SetActive(false);
  }
}

void TerrainManager::LayInitialRoad() {
  float remaining = terrainLength;
  bool first = true;
  while (remaining > 0.0f) {
    // Half the previous block plus half the new one is the distance between their centres. It is
    // read before AddTerrain, which replaces previousTerrainElement. With blocks 100 long and a
    // terrainLength of 1000, the first covers 50 and the others 100 each, so the loop ends after
    // 11 blocks.
    const float a = previousTerrainElement ? previousTerrainElement->Size().z * 0.5f : 0.0f;
    TerrainElement* placed = AddTerrain(first);
    first = false;
    if (!placed) return;
    const float covered = a + placed->Size().z * 0.5f;
    // A length of zero would never bring the remainder down and the loop would not end; the
    // negated test stops on NaN as well. With the pool empty AddTerrain yields the last block
    // again, so the remainder still falls.
    if (!(covered > 0.0f)) {
      engine::Debug::LogError("TerrainManager: block " + placed->GetGameObject().Name() +
                              " has no length; the initial road stops there");
      return;
    }
    remaining -= covered;
  }
}

TerrainElement* TerrainManager::AddTerrain(bool isFirst) {
  // The pool is checked before a block is chosen: an empty pool leaves the road as it is.
  if (availableRoadElements.empty()) {
    engine::Debug::LogWarning("No available terrain elements");
    return previousTerrainElement.Get();
  }
  std::size_t chosen = availableRoadElements.size();
  if (isFirst)
    for (std::size_t i = 0; i < availableRoadElements.size(); ++i) {
      const TerrainElement* block = availableRoadElements[i].Get();
      if (block && block->helper && block->helper->direction == TurnDirection::Straight) {
        chosen = i;
        break;
      }
    }
  // An index equal to the size means that nothing is chosen yet: this is a later block, or the
  // first one with no straight block in the pool.
  if (chosen == availableRoadElements.size())
    chosen = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(availableRoadElements.size())));
  const engine::Ref<TerrainElement> picked = availableRoadElements[chosen];
  availableRoadElements.erase(availableRoadElements.begin() + static_cast<std::ptrdiff_t>(chosen));
  TerrainElement* block = picked.Get();
  // The entry was erased above, so a reference whose block is gone leaves the pool for good and
  // the road stays as it was.
  if (!block) return previousTerrainElement.Get();
  usedElements.push_back(picked);
  block->MakeActive(true);

  engine::Transform& placement = block->GetTransform();
  const TerrainElement* previous = previousTerrainElement.Get();
  if (previous && previous->helper) {
    placement.SetPosition(previous->helper->GetNextPosition());
    placement.SetRotation(previous->helper->GetNextRotation());
  } else {
    placement.SetLocalPosition(engine::Vector3::Zero());
    placement.SetLocalRotation(engine::Quaternion::Identity());
  }
  ++elementCount_;
  // Replaced only after the placement, which reads the former block's joint, and before the event,
  // so that handlers find the new block as the last one.
  previousTerrainElement = block;
  ElementPlaced.Raise(*block);
  return block;
}

void TerrainManager::OnPlayerTriggerEntered(engine::Collider& trigger) {
  if (trigger.GetGameObject().Layer() != Layers::ExitTriggerLayer()) return;
  TerrainElement* block = TerrainElement::OfTrigger(trigger);
  if (!block) {
    if (!strayTriggerReported_)
      engine::Debug::LogError("TerrainManager: exit trigger " + trigger.GetGameObject().Name() +
                              " is not two levels below a block; ignored");
    strayTriggerReported_ = true;
    return;
  }
  // A disabled exit trigger marks a block that is not part of the road. MakeActive(false) below
  // thus keeps a second entry from recycling the same block twice.
  if (!block->passTrigger || !block->passTrigger->Enabled()) return;
  // The new block is drawn before the old one returns to the pool, so a block is never picked to
  // follow the road it is just leaving. If all blocks are on the road, this exit adds none, but
  // the block returned below is there for the next exit.
  AddTerrain(false);
  const auto used = std::find_if(usedElements.begin(), usedElements.end(),
                                 [block](const engine::Ref<TerrainElement>& each) { return each.Get() == block; });
  if (used == usedElements.end()) {
    engine::Debug::LogWarning("Unused not found " + block->GetGameObject().Name());
  } else {
    usedElements.erase(used);
    availableRoadElements.emplace_back(block);
    block->MakeActive(false);
  }
  ElementDisabled.Raise(*block);
}

}  // namespace game
