/*
 * Keeps a process-wide registry of native classes, a log of the calls made to them and a queue of
 * delayed answers. Outgoing calls are logged, looked up by name and passed to the class found.
 * Answers travel the other way: Queue stamps them with frame and due time, and the pump
 * component's update drains whatever is ready, either running a stored function or messaging a
 * scene object. All of it lives in one state object that is reached without locks, so calls must
 * stay on one thread.
 */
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

// A queued answer: a message to a named object, or a stand-in's own call.
struct QueuedMessage {
  std::string objectName;
  std::string method;
  std::string argument;
  // When set, this is run and the three texts above are ignored.
  std::function<void()> call;
  std::int64_t sentInFrame = 0;
  double dueAt = 0.0;  // real time since start-up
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
  std::vector<QueuedMessage> due;  // reused by each delivery
  // Kept as an id rather than a pointer, so that a pump that has ended can be noticed by looking
  // it up.
  engine::ObjectId pump;
  int released = 0;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

// Without an engine this gives 0. A message stamped 0 is then compared with frame 0, and is held
// back because 0 < 0 is false.
std::int64_t CurrentFrame() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetClock().FrameCount() : 0;
}

double CurrentRealTime() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine != nullptr ? static_cast<double>(engine->GetClock().RealtimeSinceStartup()) : 0.0;
}

// Without an engine no pump is made, yet Queue still stores the message. The first answer queued
// once an engine runs creates the pump and clears such leftovers.
void EnsurePump() {
  BridgeState& state = State();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr) return;
  // Checked by type as well: the id may come from an engine that no longer runs.
  if (dynamic_cast<NativeMessagePump*>(engine::LookUpObject(state.pump)) != nullptr) return;
  // A new pump means a new engine (or the old pump's end): earlier answers have no receiver.
  state.messages.clear();
  engine::GameObject* object = engine::GameObject::Create(NativeBridge::kPumpObjectName);
  state.pump = object->AddComponent<NativeMessagePump>()->Id();
  engine->DontDestroyOnLoad(object);
}

void Queue(QueuedMessage message, float delaySeconds) {
  // Must come before the push below: making a pump empties the queue and would drop the new
  // message too.
  EnsurePump();
  message.sentInFrame = CurrentFrame();
  // A negative delay counts as zero. At real time 5.0, a delay of 0.2 is due at about 5.2 and one
  // of -1 at 5.0.
  message.dueAt = CurrentRealTime() + static_cast<double>(delaySeconds > 0.0f ? delaySeconds : 0.0f);
  State().messages.push_back(std::move(message));
}

}  // namespace

// Removing the old entry first keeps one class per name, so a later registration replaces an
// earlier one. The name is moved only after that lookup is done.
void NativeBridge::RegisterClass(std::string className, std::shared_ptr<NativeClass> nativeClass) {
  UnregisterClass(className);
  State().classes.emplace_back(std::move(className), std::move(nativeClass));
}

void NativeBridge::UnregisterClass(std::string_view className) {
  std::erase_if(State().classes, [&](const auto& entry) { return entry.first == className; });
}

bool NativeBridge::HasClass(std::string_view className) { return FindClass(className) != nullptr; }

// Returns a shared handle, so a class stays alive through a call even if it is unregistered
// meanwhile.
std::shared_ptr<NativeClass> NativeBridge::FindClass(std::string_view className) {
  for (const auto& [name, nativeClass] : State().classes)
    if (name == className) return nativeClass;
  return nullptr;
}

NativeCallResult NativeBridge::CallStatic(std::string_view className, std::string_view method, NativeArgs args) {
  // Logged before the lookup, so failed calls show up in the records too, and calls made from
  // inside the class come after this one.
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

NativeCallResult NativeBridge::GetStaticField(std::string_view className, std::string_view field) {
  State().calls.push_back(NativeCall{std::string(className), "get " + std::string(field), {}});
  NativeCallResult result;
  std::shared_ptr<NativeClass> nativeClass = FindClass(className);
  if (!nativeClass) {
    engine::Debug::LogError("Native class '" + std::string(className) + "' could not be found. Field '" + std::string(field) +
                            "' could not be read.");
    return result;
  }
  result.found = true;
  result.value = nativeClass->GetStaticField(field);
  return result;
}

NativeCallResult NativeBridge::NewObject(std::string_view className, NativeArgs args) {
  State().calls.push_back(NativeCall{std::string(className), "<init>", args});
  NativeCallResult result;
  std::shared_ptr<NativeClass> nativeClass = FindClass(className);
  if (!nativeClass) {
    engine::Debug::LogError("Native class '" + std::string(className) + "' could not be found. No instance made.");
    return result;
  }
  result.found = true;
  // A null result from New is stored as a null object, which is different from the empty value
  // left when the class is unknown.
  result.value = nativeClass->New(args);
  return result;
}

NativeValue NativeBridge::CallInstance(const std::shared_ptr<NativeObject>& object, std::string_view method, NativeArgs args) {
  // Checked before logging, since the record needs the object's class name; calls on null
  // therefore leave no record.
  if (!object) {
    engine::Debug::LogError("Native call of '" + std::string(method) + "' on a null object.");
    return {};
  }
  State().calls.push_back(NativeCall{object->ClassName(), std::string(method), args});
  return object->Call(method, args);
}

// Drops only this handle; the object lives on while others share it. Releasing an already empty
// handle is not counted.
void NativeBridge::Release(std::shared_ptr<NativeObject>& handle) {
  if (!handle) return;
  handle.reset();
  ++State().released;
}

int NativeBridge::ReleasedHandles() { return State().released; }

void NativeBridge::SendMessageToObject(std::string objectName, std::string method, std::string argument, float delaySeconds) {
  QueuedMessage message;
  message.objectName = std::move(objectName);
  message.method = std::move(method);
  message.argument = std::move(argument);
  Queue(std::move(message), delaySeconds);
}

void NativeBridge::Post(std::function<void()> call, float delaySeconds) {
  QueuedMessage message;
  message.call = std::move(call);
  Queue(std::move(message), delaySeconds);
}

std::size_t NativeBridge::PendingMessages() { return State().messages.size(); }

void NativeBridge::DeliverMessages() {
  BridgeState& state = State();
  if (state.messages.empty()) return;
  const std::int64_t frame = CurrentFrame();
  const double now = CurrentRealTime();
  // Takes the buffer out of the shared state, so a handler that queues, resets or delivers again
  // never touches the list being looped over.
  std::vector<QueuedMessage> due = std::move(state.due);
  due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < state.messages.size(); ++i) {
    QueuedMessage& message = state.messages[i];
    // Both conditions must hold: a message without delay sent in frame 10 still waits for frame
    // 11.
    if (message.sentInFrame < frame && message.dueAt <= now) {
      due.push_back(std::move(message));
    } else {
      // Closes the gaps while keeping send order. With A and C due and B not, B moves to slot 0
      // and the resize leaves one entry. The test avoids moving a message onto itself.
      if (kept != i) state.messages[kept] = std::move(message);
      ++kept;
    }
  }
  state.messages.resize(kept);
  // Stable, so messages due at the same moment keep the order they were sent in.
  std::stable_sort(due.begin(), due.end(), [](const QueuedMessage& a, const QueuedMessage& b) { return a.dueAt < b.dueAt; });
  // A handler may send further messages; they wait for a later frame.
  for (const QueuedMessage& message : due) {
    if (message.call) {
      message.call();
      continue;
    }
    engine::GameObject* target = engine::GameObject::Find(message.objectName);
    if (target == nullptr) {
      engine::Debug::LogError("Native message '" + message.method + "' could not be delivered: no object named '" +
                              message.objectName + "'.");
      continue;
    }
    target->SendMessage(message.method, message.argument);
  }
  due.clear();
  // Hands the buffer back for the next delivery, unless a nested delivery has already left one at
  // least as large.
  if (state.due.capacity() < due.capacity()) state.due = std::move(due);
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
  state.due.clear();
  state.pump = {};
  state.released = 0;
}

}  // namespace platform
