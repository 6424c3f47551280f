#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/particle_emitter.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace game {

class PlayerVehicleController;

// The police car that chases the bike on every fifth level. It rides as a child of the one track
// piece the streaming marks as the police piece and wakes when that piece is switched on.
//
// States, by the distance d to the player (never going back):
//   asleep --d < 150--> chasing --d < 25--> very close (detached from its piece)
// `OnClose` fires once at d < 250 and `OnVeryClose` once at d < 25. Chasing, every frame: the
// light bars swap every 0.25 s; the speed eases toward 50 (very close: 0.75 x the player's speed
// within 10 units, else 1.25 x; toward 0 at rate 30 once the player crashed or finished); the
// heading eases toward the player's heading (very close: toward the player); the body's
// horizontal velocity is heading x speed, so the physics step moves it; the car turns toward
// its facing and the wheels steer and spin.
//
// A player's car running into it from behind costs a life as a traffic crash does.
class Police : public BaseObject {
 public:
  static constexpr std::string_view UnallowedTag = "TriggerBehindCar";
  static constexpr float kCloseDistance = 250.0f;
  static constexpr float kStartDistance = 150.0f;
  static constexpr float kVeryCloseDistance = 25.0f;
  static constexpr float kTailDistance = 12.0f;
  static constexpr float kLightSwap = 0.25f;     // seconds of game time
  static constexpr float kChaseSpeed = 50.0f;
  static constexpr float kHeadingDelay = 0.25f;  // seconds after the start before the heading turns
  static constexpr float kStartSmoke = 1.0f;     // seconds of smoke at the start of the chase

  static inline engine::Event<> OnClose{"Police.OnClose"};
  static inline engine::Event<> OnVeryClose{"Police.OnVeryClose"};
  // The police car of the scene once it woke; it stays set while the car exists.
  static inline engine::Ref<Police> instance;
  // A chase is under way in this scene (cleared by the scene loader).
  static bool present;
  // The police car is within 12 units of the player.
  static inline bool tail = false;

  // Each activation: wakes on the police piece of a fifth level, else switches itself off.
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Emission rates of the tyre smoke: both rates (over time and over distance) of every emitter
  // of the set.
  void SetSmokeWorldEmission(float value);
  void SetSmokeLocalEmission(float value);
  [[nodiscard]] float SmokeWorldEmission() const { return smokeWorldEmission_; }
  [[nodiscard]] float SmokeLocalEmission() const { return smokeLocalEmission_; }
  void SetAdditionalLights(bool active);

  // Shows light bar 0 (true) or 1 (false) and hides the other.
  [[nodiscard]] bool LightState() const { return lightState_; }
  void SetLightState(bool value);
  // The player's moving transform, or null.
  [[nodiscard]] engine::Transform* Target();
  [[nodiscard]] PlayerVehicleController* PlayerVehicle();
  // Seconds of game time since the chase started.
  [[nodiscard]] float ChaseTime() const;

  [[nodiscard]] bool Started() const { return started_; }
  [[nodiscard]] bool Close() const { return close_; }
  [[nodiscard]] bool VeryClose() const { return veryClose_; }
  [[nodiscard]] float Speed() const { return speed_; }
  [[nodiscard]] engine::Vector3 Direction() const { return direction_; }

  // Settings.
  std::array<engine::Ref<engine::GameObject>, 2> lights;
  std::vector<engine::Ref<engine::GameObject>> additionalLights;
  std::vector<engine::Ref<engine::ParticleEmitter>> smokeWorld;  // tyre smoke in world space
  std::vector<engine::Ref<engine::ParticleEmitter>> smokeLocal;  // tyre smoke on the car
  // The first two steer.
  std::vector<engine::Ref<engine::Transform>> wheels;

 private:
  [[nodiscard]] bool Wake();
  void ChaseStep(float distance, engine::Transform& target, PlayerVehicleController& player);
  [[nodiscard]] bool ReactsTo(const engine::Collider& other) const;

  engine::Vector3 direction_;
  engine::Vector3 prevDirection_;
  float tick_ = 0.0f;
  float speed_ = 0.0f;
  float startTime_ = 0.0f;
  bool lightState_ = false;
  bool started_ = false;
  bool close_ = false;
  bool veryClose_ = false;
  float smokeWorldEmission_ = 0.0f;
  float smokeLocalEmission_ = 0.0f;
  engine::Ref<PlayerVehicleController> player_;
  float playerLookUpTime_ = -1.0f;  // game time of the last search for a missing player
};

}  // namespace game
