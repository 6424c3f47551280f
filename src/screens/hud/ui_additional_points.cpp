/*
 * Requests become animated texts here: AdditionalPoints picks the first idle pool entry and hands
 * it a lane position, and SetPointer marks that text busy, shows it and starts its animation. The
 * animation itself clears the busy mark at the top of the rise, which is what returns the text to
 * the pool. When every text is busy, the request is dropped.
 */
#include "src/screens/hud/ui_additional_points.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<UIAdditionalPoints> UIAdditionalPoints::instance_;

UIAdditionalPoints* UIAdditionalPoints::Instance() { return CachedInstance(instance_); }

void UIAdditionalPoints::Awake() {
  if (engine::Transform* parent = textsParent.Get())
    for (UIPointsText* text : parent->GetGameObject().GetComponentsInChildren<UIPointsText>(true))
      textPointers_.emplace_back(text);
}

void UIAdditionalPoints::AdditionalPoints(float amount, int enemyVehicleLane) {
  // tick_ starts far in the past, so the first request passes. The interval is renewed before the
  // lane is checked, so a request for an unknown lane also uses it up.
  if (engine::Time::GameTime() - tick_ < 0.5f) return;
  tick_ = engine::Time::GameTime();
  if (enemyVehicleLane < 0 || enemyVehicleLane >= static_cast<int>(lanePositions.size())) return;
  const engine::Transform* lane = lanePositions[static_cast<std::size_t>(enemyVehicleLane)].Get();
  if (!lane) return;
  // Busy texts are counted before the free one is marked, so with two showing the new one is
  // placed 0.2 nearer in z.
  int inUse = 0;
  for (const auto& each : textPointers_)
    if (each && each->IsInUse()) ++inUse;
  for (const auto& each : textPointers_) {
    UIPointsText* text = each.Get();
    if (!text || text->IsInUse()) continue;
    engine::Vector3 position = lane->Position();
    position.z -= static_cast<float>(inUse) * 0.1f;  // newer texts in front
    text->SetPointer(amount, position);
    return;
  }
}

void UIPointsText::Awake() {
  renderer_ = GetGameObject().GetComponent<engine::Renderer>();
  font_ = GetGameObject().GetComponent<engine::SpriteFont>();
  inUse_ = false;
}

// Texts wait hidden until SetPointer shows them.
void UIPointsText::Start() { ShowRenderer(false); }

void UIPointsText::ShowRenderer(bool shown) {
  if (engine::Renderer* renderer = renderer_.Get()) renderer->SetEnabled(shown);
}

void UIPointsText::SetPointer(float, engine::Vector3 position) {
  inUse_ = true;
  ShowRenderer(true);
  engine::SpriteFont* font = font_.Get();
  if (font && !texts.empty())
    font->text = texts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(texts.size())))];
  targetScale_ = GetTransform().LocalScale();
  if (font) textColor_ = font->topColor;
  StartRoutine("PointerAnimation", PointerAnimation(position));
}

// The start height is kept for the whole run because progress is measured from it, not from
// elapsed time. With move.y at 0.2 the climb takes about 50 frames; a move without upward motion
// would never end the loop.
engine::Routine UIPointsText::PointerAnimation(engine::Vector3 position) {
  GetTransform().SetPosition(position);
  const float startY = position.y;
  for (;;) {
    co_await engine::EndOfFrame{};
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + move);
    // Progress runs from 0 to 1 over the 10 units: 5 units up gives 0.5, so scale 1.5 and alpha
    // 0.5.
    const float p = (transform.Position().y - startY) / 10.0f;
    const float scale = engine::Mathf::Lerp(1.0f, 2.0f, p);
    transform.SetLocalScale({scale, scale, transform.LocalScale().z});
    if (engine::SpriteFont* font = font_.Get()) {
      font->topColor.a = engine::Mathf::Lerp(1.0f, 0.0f, p);
      font->bottomColor.a = engine::Mathf::Lerp(1.0f, 0.0f, p);
    }
    if (transform.Position().y >= startY + 10.0f) {
      ShowRenderer(false);
      inUse_ = false;
      co_return;
    }
  }
}

}  // namespace game
