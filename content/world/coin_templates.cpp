/*
 * Builds the coin and its pick-up effect; the coin carries only the effect's template path, not
 * the effect itself.
 */
#include "content/world/coin_templates.hpp"

#include "engine/core/facades.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/world/coin.hpp"
#include "src/world/coin_pick_effect.hpp"

namespace content {

engine::GameObject* BuildCoin() {
  engine::GameObject* root = engine::GameObject::Create("Coin");
  const int layer = engine::LayerMask::NameToLayer(game::Layers::Coin);
  // A negative index is never passed on; the coin then keeps the layer it was created with.
  if (layer >= 0) root->SetLayer(layer);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->isKinematic = false;
  body->useGravity = false;
  auto* sphere = root->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = kCoinRadius;
  // The trigger and the model below are raised by the same height, so the coin is picked where it
  // is seen: radius 0.8 around height 1.0 spans 0.2 to 1.8.
  sphere->center = {0.0f, kCoinHeight, 0.0f};
  auto* coin = root->AddComponent<game::Coin>();
  coin->amount = kCoinAmount;
  coin->prefParticleTakeAmmo = kCoinPickEffectPath;
  engine::GameObject* model = engine::GameObject::Create("Model", &root->GetTransform());
  model->GetTransform().SetLocalPosition({0.0f, kCoinHeight, 0.0f});
  model->AddComponent<engine::MeshRenderer>();
  return root;
}

engine::GameObject* BuildCoinPickEffect() {
  engine::GameObject* root = engine::GameObject::Create("CoinPickEffect");
  root->AddComponent<game::CoinPickEffect>()->lifetime = kPickEffectSeconds;
  return root;
}

}  // namespace content
