/*
 * Keeps the process-wide list of pools and routes requests to the right one. New and Spawn find a
 * pool by its template's id, while Unspawn finds it by the number in the copy's tag. Spawn does
 * not create a missing pool, so New has to come first.
 */
#include "src/foundation/pool/object_pool_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "src/foundation/pool/id_tag.hpp"

namespace game {

std::vector<std::unique_ptr<SceneObjectPool>> ObjectPoolManager::objectList_;
int ObjectPoolManager::nextId_ = 0;

SceneObjectPool* ObjectPoolManager::FindByTemplate(const engine::GameObject& obj) {
  for (auto it = objectList_.rbegin(); it != objectList_.rend(); ++it)  // the last match wins
    if ((*it)->IsTemplate(obj)) return it->get();
  return nullptr;
}

void ObjectPoolManager::New(engine::GameObject* obj, int num, engine::Transform* parent, bool checkPopulation) {
  if (!obj) {
    engine::Debug::LogError("ObjectPoolManager: New was given no template; no pool was made");
    return;
  }
  if (SceneObjectPool* pool = FindByTemplate(*obj)) {
    const int total = pool->GetTotalCount();
    if (checkPopulation) {
      if (total < num) pool->PrePopulate(num, parent);
    } else {
      // PrePopulate counts free copies, so the existing ones are included in the request: with
      // five copies, all free, and `num` 3, it asks for eight and three are made.
      pool->PrePopulate(num + total, parent);
    }
    return;
  }
  auto pool = std::make_unique<SceneObjectPool>(*obj, nextId_++, num);
  // The reference is taken before the move empties `pool`; the pool itself stays at the same
  // address when the list grows.
  SceneObjectPool& created = *pool;
  objectList_.push_back(std::move(pool));
  created.PrePopulate(num, parent);
}

engine::GameObject* ObjectPoolManager::Spawn(engine::GameObject* obj, engine::Vector3 position,
                                             engine::Quaternion rotation) {
  if (!obj) return nullptr;
  SceneObjectPool* pool = FindByTemplate(*obj);
  return pool ? pool->Spawn(position, rotation) : nullptr;
}

engine::Transform* ObjectPoolManager::Spawn(engine::Transform* obj, engine::Vector3 position,
                                            engine::Quaternion rotation) {
  if (!obj) return nullptr;
  engine::GameObject* copy = Spawn(&obj->GetGameObject(), position, rotation);
  return copy ? &copy->GetTransform() : nullptr;
}

bool ObjectPoolManager::Unspawn(engine::GameObject* obj) {
  if (!obj) return false;
  // An untouched tag holds -1, which matches no pool because numbering starts at 0.
  const IDTag* tag = obj->GetComponent<IDTag>();
  if (!tag) return false;
  for (const auto& pool : objectList_)
    if (pool->ID() == tag->ID) return pool->Unspawn(*obj);
  engine::Debug::Log("no match " + std::to_string(tag->ID));
  return false;
}

void ObjectPoolManager::Clear() {
  // Pools are cleared before being dropped so that copies in use are switched off. The numbering
  // carries on, which keeps old tags from matching new pools.
  for (const auto& pool : objectList_) pool->Clear();
  objectList_.clear();
}

void ObjectPoolManager::ResetForTests() {
  objectList_.clear();
  nextId_ = 0;
}

}  // namespace game
