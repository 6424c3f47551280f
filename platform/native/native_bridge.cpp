#include "platform/native/native_bridge.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/object_id.hpp"

namespace platform {

namespace {

struct QueuedMessage {
  std::string objectName;
  std::string method;
  std::string argument;
  std::int64_t sentInFrame = 0;
};

// Delivers the bridge's messages once per frame, in its update.
class NativeMessagePump final : public engine::Component {
 public:
  void Update() override { NativeBridge::DeliverMessages(); }
};

struct BridgeState {
  std::vector<std::pair<std::string, std::shared_ptr<NativeClass>>> classes;
  std::vector<NativeCall> calls;
  std::vector<QueuedMessage> messages;
  engine::ObjectId pump;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

std::int64_t CurrentFrame() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetClock().FrameCount() : 0;
}

void EnsurePump() {
  BridgeState& state = State();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr) return;
  // Checked by type as well: the id may come from an engine that no longer runs.
  if (dynamic_cast<NativeMessagePump*>(engine::LookUpObject(state.pump)) != nullptr) return;
  engine::GameObject* object = engine::GameObject::Create(NativeBridge::kPumpObjectName);
  state.pump = object->AddComponent<NativeMessagePump>()->Id();
  engine->DontDestroyOnLoad(object);
}

}  // namespace

void NativeBridge::RegisterClass(std::string className, std::shared_ptr<NativeClass> nativeClass) {
  UnregisterClass(className);
  State().classes.emplace_back(std::move(className), std::move(nativeClass));
}

void NativeBridge::UnregisterClass(std::string_view className) {
  std::erase_if(State().classes, [&](const auto& entry) { return entry.first == className; });
}

bool NativeBridge::HasClass(std::string_view className) { return FindClass(className) != nullptr; }

std::shared_ptr<NativeClass> NativeBridge::FindClass(std::string_view className) {
  for (const auto& [name, nativeClass] : State().classes)
    if (name == className) return nativeClass;
  return nullptr;
}

NativeCallResult NativeBridge::CallStatic(std::string_view className, std::string_view method, NativeArgs args) {
  State().calls.push_back(NativeCall{std::string(className), std::string(method), args});
  NativeCallResult result;
  std::shared_ptr<NativeClass> nativeClass = FindClass(className);
  if (!nativeClass) {
    engine::Debug::LogError("Native class '" + std::string(className) + "' could not be found. Call of '" + std::string(method) +
                            "' failed.");
    return result;
  }
  result.found = true;
  result.value = nativeClass->CallStatic(method, args);
  return result;
}

void NativeBridge::SendMessageToObject(std::string objectName, std::string method, std::string argument) {
  EnsurePump();
  State().messages.push_back(QueuedMessage{std::move(objectName), std::move(method), std::move(argument), CurrentFrame()});
}

std::size_t NativeBridge::PendingMessages() { return State().messages.size(); }

void NativeBridge::DeliverMessages() {
  BridgeState& state = State();
  if (state.messages.empty()) return;
  const std::int64_t frame = CurrentFrame();
  std::vector<QueuedMessage> due;
  std::vector<QueuedMessage> later;
  for (QueuedMessage& message : state.messages) (message.sentInFrame < frame ? due : later).push_back(std::move(message));
  state.messages = std::move(later);
  // A handler may send further messages; they wait for a later frame.
  for (const QueuedMessage& message : due) {
    engine::GameObject* target = engine::GameObject::Find(message.objectName);
    if (target == nullptr) {
      engine::Debug::LogError("Native message '" + message.method + "' could not be delivered: no object named '" +
                              message.objectName + "'.");
      continue;
    }
    target->SendMessage(message.method, message.argument);
  }
}

const std::vector<NativeCall>& NativeBridge::Calls() { return State().calls; }

std::vector<NativeCall> NativeBridge::CallsTo(std::string_view className) {
  std::vector<NativeCall> result;
  for (const NativeCall& call : State().calls)
    if (call.className == className) result.push_back(call);
  return result;
}

void NativeBridge::ClearCalls() { State().calls.clear(); }

void NativeBridge::Reset() {
  BridgeState& state = State();
  state.classes.clear();
  state.calls.clear();
  state.messages.clear();
  state.pump = {};
}

}  // namespace platform
