/*
 * Applies a wheel kind to a model part, either by switching child wheel objects on and off or by
 * swapping the rider's material from BikersConfigurator. The parts are looked up on the first
 * SetWheel and kept.
 */
#include "src/economy/wheel_changer.hpp"

#include "engine/render/renderer.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<BikersConfigurator> BikersConfigurator::instance_;

// Runs once, so wheels added to the model afterwards are not noticed.
void WheelChanger::Initialize() {
  initialized_ = true;
  if (isBikeChanger) {
    rend_ = GetGameObject().GetComponent<engine::Renderer>();
    return;
  }
  for (Wheel* wheel : GetGameObject().GetComponentsInChildren<Wheel>(true)) wheels_.emplace_back(wheel);
}

void WheelChanger::SetWheel(WheelType type) {
  if (!initialized_) Initialize();
  if (isBikeChanger) {
    const BikersConfigurator* bikers = BikersConfigurator::Instance();
    // Overwritten even when nothing is found, while the renderer then keeps its present material.
    targetMaterial = bikers ? bikers->GetBikerMaterial(type) : nullptr;
    if (!bikers) engine::Debug::LogWarning("WheelChanger " + GetGameObject().Name() + ": no rider configuration");
    if (engine::Renderer* renderer = rend_.Get(); renderer && targetMaterial) renderer->SetSharedMaterial(targetMaterial);
    return;
  }
  for (const engine::Ref<Wheel>& ref : wheels_)
    if (Wheel* wheel = ref.Get()) wheel->GetGameObject().SetActive(wheel->wheelType == type);
}

BikersConfigurator* BikersConfigurator::Instance() { return CachedInstance(instance_); }

std::shared_ptr<engine::Material> BikersConfigurator::GetBikerMaterial(WheelType wheel) const {
  // List order decides between duplicate records.
  for (const Biker& biker : bikersConfigurations)
    if (biker.wheelType == wheel) return biker.bikerMaterial;
  return nullptr;
}

}  // namespace game
