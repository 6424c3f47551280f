// The queries keep the colliders of each mask they were asked for: after every change the lists
// must notice, the answers are those of a search through every collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::QueryTriggerInteraction;
using engine::Vector3;
namespace Physics = engine::Physics;

// Unit boxes along +z, one metre apart, on layers 1..3; rays go along +z from z = -1, overlap
// boxes cover the whole row.
class QueryLayerLists : public testing_support::SceneFixture {
 protected:
  BoxCollider* Make(const std::string& name, int layer) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition({0, 0, 2.0f * static_cast<float>(boxes_.size())});
    auto* box = object->AddComponent<BoxCollider>();
    boxes_.push_back(box);
    return box;
  }

  // Every box that is on, on a layer of the mask (and no trigger when they are ignored), nearest
  // first: what a ray along the row hits.
  std::vector<std::string> Expected(int mask, QueryTriggerInteraction triggers) const {
    std::vector<const Collider*> found;
    for (const engine::Ref<BoxCollider>& ref : boxes_) {
      const BoxCollider* box = ref.Get();
      if (!box || !box->IsActiveAndEnabled()) continue;
      if (((mask >> box->GetGameObject().Layer()) & 1) == 0) continue;
      if (box->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
      found.push_back(box);
    }
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
      return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    std::vector<std::string> names;
    for (const Collider* each : found) names.push_back(each->GetGameObject().Name());
    return names;
  }

  static std::vector<std::string> HitNames(const std::vector<engine::RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) names.push_back(hit.collider->GetGameObject().Name());
    return names;
  }

  // Each mask in turn, more masks than the lists kept, so lists are also dropped and made again.
  void ExpectAllMasksAgree(const char* step) {
    SCOPED_TRACE(step);
    const int masks[] = {1 << 1, 1 << 2, 1 << 3, (1 << 1) | (1 << 3), Physics::kAllLayers, 1 << 1};
    for (const int mask : masks) {
      for (const auto triggers : {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore}) {
        SCOPED_TRACE(mask);
        const std::vector<std::string> expected = Expected(mask, triggers);
        EXPECT_EQ(HitNames(Physics::RaycastAll({0, 0, -1}, Vector3::Forward(), 100.0f, mask, triggers)), expected);
        std::vector<std::string> overlapped;
        for (const Collider* each : Physics::OverlapBox({0, 0, 20}, {1, 1, 30}, engine::Quaternion::Identity(), mask, triggers))
          overlapped.push_back(each->GetGameObject().Name());
        std::vector<std::string> sorted = expected;
        std::sort(overlapped.begin(), overlapped.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(overlapped, sorted);
        EXPECT_EQ(Physics::CheckBox({0, 0, 20}, {1, 1, 30}, engine::Quaternion::Identity(), mask, triggers),
                  !expected.empty());
      }
    }
  }

  std::vector<engine::Ref<BoxCollider>> boxes_;
};

TEST_F(QueryLayerLists, AnswersFollowLayersCollidersAndTriggers) {
  for (int i = 0; i < 6; ++i) Make("Box" + std::to_string(i), 1 + i % 3);
  ExpectAllMasksAgree("made");

  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"a layer changes into another mask", [&] { boxes_[0].Get()->GetGameObject().SetLayer(2); }},
      {"the same layer again", [&] { boxes_[0].Get()->GetGameObject().SetLayer(2); }},
      {"a layer changes to one no mask holds but all", [&] { boxes_[1].Get()->GetGameObject().SetLayer(7); }},
      {"a collider is switched off", [&] { boxes_[2].Get()->SetEnabled(false); }},
      {"its object is switched off", [&] { boxes_[3].Get()->GetGameObject().SetActive(false); }},
      {"the collider comes back", [&] { boxes_[2].Get()->SetEnabled(true); }},
      {"the object comes back", [&] { boxes_[3].Get()->GetGameObject().SetActive(true); }},
      {"a collider becomes a trigger", [&] { boxes_[4].Get()->isTrigger = true; }},
      {"a collider is made", [&] { Make("Late", 3); }},
      {"an object is destroyed", [&] { engine::DestroyImmediate(&boxes_[5].Get()->GetGameObject()); }},
      {"a switched off object changes layer", [&] {
         boxes_[2].Get()->GetGameObject().SetActive(false);
         boxes_[2].Get()->GetGameObject().SetLayer(3);
         boxes_[2].Get()->GetGameObject().SetActive(true);
       }},
  };
  for (const auto& step : steps) {
    step.change();
    ExpectAllMasksAgree(step.name);
    Step();  // and again after a physics step
    ExpectAllMasksAgree(step.name);
  }
}

}  // namespace
