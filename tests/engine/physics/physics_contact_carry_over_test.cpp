#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

// A physics step tests only the pairs with a side that changed since the last step and takes the
// others from the last step. These tests play one busy scene twice, once as it is and once with
// every pair tested afresh at every step, and expect the same contacts, heard in the same order
// with the same contact points, through every kind of change a pair's answer depends on.
namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;
using Lines = std::vector<std::string>;

std::string Exact(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%a", static_cast<double>(value));
  return text;
}

std::string Exact(Vector3 v) { return Exact(v.x) + "," + Exact(v.y) + "," + Exact(v.z); }

// Writes every contact it hears, with the contact estimate bit for bit.
class ExactRecorder : public engine::Component {
 public:
  explicit ExactRecorder(Lines* sink) : sink_(sink) {}
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& collision) override { Add("CollisionEnter", collision); }
  void OnCollisionStay(const engine::Collision& collision) override { Add("CollisionStay", collision); }
  void OnCollisionExit(const engine::Collision& collision) override { Add("CollisionExit", collision); }

 private:
  void Add(const char* hook, const Collider& other) {
    sink_->push_back(GetGameObject().Name() + " " + hook + " " + other.GetGameObject().Name());
  }
  void Add(const char* hook, const engine::Collision& collision) {
    Add(hook, *collision.collider);
    for (int i = 0; i < collision.contactCount; ++i) {
      const auto& contact = collision.contacts[static_cast<std::size_t>(i)];
      sink_->back() += " " + Exact(contact.point) + " " + Exact(contact.normal) + " " + Exact(contact.separation);
    }
  }
  Lines* sink_;
};

class PhysicsContactCarryOver : public testing_support::SceneFixture {
 protected:
  enum class Change {
    Move,
    Turn,
    Resize,
    Recentre,
    Trigger,
    Layer,
    Enable,
    Activate,
    Destroy,
    AddBody,
    RemoveBody,
    Kinematic,
    IgnorePair,
    IgnoreLayers,
    Reparent,
    Count
  };

  // Plays the scene for `steps` physics steps; `changes` limits the changes made between steps
  // (none: all kinds). Returns what every collider heard and the touching pair counts.
  Lines Play(bool retestEveryStep, std::vector<Change> changes, int steps = 400) {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{});
    heard_.clear();
    objects_.clear();
    made_ = 0;
    std::mt19937 random(5);
    for (int i = 0; i < 36; ++i) objects_.push_back(MakeObject(random, i));
    if (changes.empty())
      for (int kind = 0; kind < static_cast<int>(Change::Count); ++kind) changes.push_back(static_cast<Change>(kind));
    auto& world = Host().GetModule<engine::PhysicsWorld>();
    for (int step = 0; step < steps; ++step) {
      // Quiet stretches, where every pair is carried over, between busy ones.
      const int count = (step / 20) % 3 == 0 ? 0 : static_cast<int>(random() % 4);
      for (int c = 0; c < count; ++c) MakeChange(random, changes[random() % changes.size()]);
      if (retestEveryStep) {
        // A layer matrix edit makes the next step test every pair; undone at once.
        world.IgnoreLayerCollision(30, 31, true);
        world.IgnoreLayerCollision(30, 31, false);
      }
      heard_.push_back("step " + std::to_string(step));
      Step(1, 0.02f);
      heard_.push_back("touching " + std::to_string(world.TouchingPairCount()));
    }
    return heard_;
  }

  GameObject* MakeObject(std::mt19937& random, int index) {
    std::uniform_real_distribution<float> at(-3.0f, 3.0f);
    GameObject* object = GameObject::Create("O" + std::to_string(index) + "." + std::to_string(made_++));
    object->SetLayer(static_cast<int>(random() % 3));
    object->GetTransform().SetPosition({at(random), at(random) * 0.5f, at(random)});
    switch (random() % 3) {
      case 0:
        object->AddComponent<BoxCollider>()->size = {1.0f + at(random) * 0.1f, 1.0f, 1.5f};
        break;
      case 1:
        object->AddComponent<SphereCollider>()->radius = 0.6f;
        break;
      default:
        object->AddComponent<CapsuleCollider>()->direction = static_cast<int>(random() % 3);
        break;
    }
    object->GetComponent<Collider>()->isTrigger = random() % 4 == 0;
    if (random() % 2 == 0) {
      auto* body = object->AddComponent<Rigidbody>();
      body->useGravity = false;
      body->isKinematic = random() % 2 == 0;
      // Some drift on their own, the others stand still (and change only when told).
      if (random() % 2 == 0) body->velocity = {at(random) * 0.05f, 0.0f, at(random) * 0.05f};
    }
    if (random() % 4 == 0) {
      // A second collider on a child: part of the same body, or of the same tree.
      GameObject* child = GameObject::Create(object->Name() + "/child", &object->GetTransform());
      child->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
      child->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
      child->AddComponent<ExactRecorder>(&heard_);
    }
    object->AddComponent<ExactRecorder>(&heard_);
    return object;
  }

  void MakeChange(std::mt19937& random, Change change) {
    std::uniform_real_distribution<float> small(-0.4f, 0.4f);
    const std::size_t index = random() % objects_.size();
    GameObject* object = objects_[index];
    auto& transform = object->GetTransform();
    auto* collider = object->GetComponent<Collider>();
    auto* body = object->GetComponent<Rigidbody>();
    auto& world = Host().GetModule<engine::PhysicsWorld>();
    switch (change) {
      case Change::Move:
        transform.SetPosition(transform.Position() + Vector3{small(random), small(random) * 0.2f, small(random)});
        break;
      case Change::Turn:
        transform.Rotate({0.0f, 20.0f + small(random), 0.0f});
        break;
      case Change::Resize:
        if (auto* box = engine::ComponentAs<BoxCollider>(collider)) box->size.x += small(random);
        if (auto* sphere = engine::ComponentAs<SphereCollider>(collider)) sphere->radius += small(random) * 0.5f;
        if (auto* capsule = engine::ComponentAs<CapsuleCollider>(collider)) capsule->direction = (capsule->direction + 1) % 3;
        break;
      case Change::Recentre:
        if (auto* box = engine::ComponentAs<BoxCollider>(collider)) box->center.z += small(random);
        if (auto* sphere = engine::ComponentAs<SphereCollider>(collider)) sphere->center.x += small(random);
        if (auto* capsule = engine::ComponentAs<CapsuleCollider>(collider)) capsule->height += small(random);
        break;
      case Change::Trigger:
        collider->isTrigger = !collider->isTrigger;
        break;
      case Change::Layer:
        object->SetLayer(static_cast<int>(random() % 3));
        break;
      case Change::Enable:
        collider->SetEnabled(!collider->Enabled());
        break;
      case Change::Activate:
        object->SetActive(!object->ActiveSelf());
        break;
      case Change::Destroy:
        // The others stay out of its tree, so that only this one goes.
        for (GameObject* each : objects_)
          if (each != object && each->GetTransform().IsChildOf(transform)) each->GetTransform().SetParent(nullptr);
        engine::Destroy(object);
        objects_[index] = MakeObject(random, static_cast<int>(index));
        break;
      case Change::AddBody:
        if (!body) object->AddComponent<Rigidbody>()->useGravity = false;
        break;
      case Change::RemoveBody:
        if (body) engine::Destroy(body);
        break;
      case Change::Kinematic:
        if (body) body->isKinematic = !body->isKinematic;
        break;
      case Change::IgnorePair: {
        auto* other = objects_[random() % objects_.size()]->GetComponent<Collider>();
        if (other != collider) world.IgnoreCollision(*collider, *other, !world.GetIgnoreCollision(*collider, *other));
        break;
      }
      case Change::IgnoreLayers: {
        const int a = static_cast<int>(random() % 3);
        const int b = static_cast<int>(random() % 3);
        world.IgnoreLayerCollision(a, b, !world.GetIgnoreLayerCollision(a, b));
        break;
      }
      case Change::Reparent: {
        GameObject* other = objects_[random() % objects_.size()];
        const bool detach = transform.Parent() != nullptr || other == object;
        transform.SetParent(detach ? nullptr : &other->GetTransform(), random() % 2 == 0);
        break;
      }
      case Change::Count:
        break;
    }
  }

  // Enough contacts heard that the comparison means something.
  static void ExpectBusy(const Lines& heard) {
    std::size_t contacts = 0;
    for (const auto& line : heard)
      if (line.rfind("step ", 0) != 0 && line.rfind("touching ", 0) != 0) ++contacts;
    EXPECT_GT(contacts, 500u);
  }

  Lines heard_;
  std::vector<GameObject*> objects_;
  int made_ = 0;
};

TEST_F(PhysicsContactCarryOver, EachKindOfChangeGivesTheContactsOfAFullSearch) {
  for (int kind = 0; kind < static_cast<int>(Change::Count); ++kind) {
    const std::vector<Change> only{static_cast<Change>(kind), Change::Move};
    const Lines full = Play(true, only, 200);
    const Lines carried = Play(false, only, 200);
    ExpectBusy(full);
    EXPECT_EQ(carried, full) << "change kind " << kind;
  }
}

TEST_F(PhysicsContactCarryOver, AllChangesMixedGiveTheContactsOfAFullSearch) {
  const Lines full = Play(true, {});
  const Lines carried = Play(false, {});
  ExpectBusy(full);
  EXPECT_EQ(carried, full);
}

}  // namespace
