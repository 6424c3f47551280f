/*
 * Follows a native proxy, a component on a named engine object, from creation through lookup to
 * removal. The steps run in sequence on one started engine, and each depends on the state left by
 * the one before.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "src/framework/native/native_proxy_utility.hpp"

namespace framework {
namespace {

class PopupProxy : public engine::Component {};
class Helper : public engine::Component {};

TEST(NativeProxyUtility, CreatesOneNamedProxyUnderThePersistentParent) {
  engine::Engine engine;
  engine.RegisterScene("Main", [] {});
  engine.Start("Main");
  bool wasInactive = false;
  std::size_t components = 0;
  PopupProxy* proxy = NativeProxyUtility::GetOrAddNativeProxy<PopupProxy, Helper>(
      "core_default_pp_tos_view", [&](PopupProxy& created, const std::vector<engine::Component*>& all) {
        // The callback runs while the object is still switched off, so its state is copied into
        // locals here; by the time the call returns the object is active.
        wasInactive = !created.GetGameObject().ActiveSelf();
        components = all.size();
      });
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(wasInactive) << "initialised before it is switched on";
  EXPECT_EQ(components, 3u) << "the transform, the proxy and the extra component";
  engine::GameObject& object = proxy->GetGameObject();
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_EQ(object.Name(), "core_default_pp_tos_view");
  ASSERT_NE(object.GetTransform().Parent(), nullptr);
  EXPECT_EQ(object.GetTransform().Parent()->GetGameObject().Name(), NativeProxyUtility::kParentName);
  EXPECT_NE(object.GetComponent<Helper>(), nullptr);
  // The name already has a proxy of this type, so the existing one is returned and no second
  // object is made.
  EXPECT_EQ(NativeProxyUtility::GetOrAddNativeProxy<PopupProxy>("core_default_pp_tos_view"), proxy);
  EXPECT_EQ(NativeProxyUtility::GetNativeProxy<PopupProxy>("core_default_pp_tos_view"), proxy);
  EXPECT_EQ(NativeProxyUtility::GetNativeProxy<Helper>("core_default_pp_tos_view"), nullptr) << "registered by its own type";

  NativeProxyUtility::RemoveNativeProxy<PopupProxy>("core_default_pp_tos_view");
  EXPECT_EQ(NativeProxyUtility::GetNativeProxy<PopupProxy>("core_default_pp_tos_view"), nullptr);
  // The lookup by type is empty at once, but the engine object is checked only after a step has
  // run. The shared parent stays.
  engine.Step();
  EXPECT_EQ(engine::GameObject::Find("core_default_pp_tos_view"), nullptr);
  EXPECT_NE(engine::GameObject::Find(NativeProxyUtility::kParentName), nullptr);
}

}  // namespace
}  // namespace framework
