#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

namespace physics_test {

// Writes every contact it hears as "<object> <Hook> <other object>" into a shared list.
class ContactRecorder : public engine::Component {
 public:
  explicit ContactRecorder(std::vector<std::string>* sink) : sink_(sink) {}

  void OnTriggerEnter(engine::Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(engine::Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    last = collision;
    Add("CollisionEnter", *collision.collider);
  }
  void OnCollisionStay(const engine::Collision& collision) override {
    last = collision;
    Add("CollisionStay", *collision.collider);
  }
  void OnCollisionExit(const engine::Collision& collision) override {
    last = collision;
    Add("CollisionExit", *collision.collider);
  }

  engine::Collision last;

 private:
  void Add(const char* hook, const engine::Collider& other) {
    sink_->push_back(GetGameObject().Name() + " " + hook + " " + other.GetGameObject().Name());
  }
  std::vector<std::string>* sink_;
};

// Moves its object by a fixed offset in every physics step (a pose write, as the track movers do).
class StepMover : public engine::Component {
 public:
  StepMover(engine::Vector3 perStep, std::vector<std::string>* sink) : perStep_(perStep), sink_(sink) {}
  void FixedUpdate() override {
    auto& transform = GetTransform();
    transform.SetPosition(transform.Position() + perStep_);
    if (sink_) sink_->push_back(GetGameObject().Name() + " FixedUpdate");
  }

 private:
  engine::Vector3 perStep_;
  std::vector<std::string>* sink_;
};

}  // namespace physics_test
