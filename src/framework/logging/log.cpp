/*
 * Creates the process-wide logger on first use and forwards calls to it. Apart from `IsCreated`,
 * the public functions get the logger through `Log::Instance`, which returns null on the thread
 * that is busy creating it. In that state messages go to the engine console, filter questions are
 * answered with yes and configuration changes are dropped.
 */
#include "src/framework/logging/log.hpp"

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "src/framework/logging/logger.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework {

namespace {

// `creation` lets one thread build the logger, `instance` is set only when it is complete, and
// `creator` names the building thread. A default id stands for no thread, so it equals that of no
// running thread.
struct LogState {
  std::mutex creation;
  std::atomic<Logger*> instance{nullptr};
  std::atomic<std::thread::id> creator{};
};

LogState& State() {
  // A function-local static is initialized on first use and thread-safely, so logging also works
  // from static initializers elsewhere.
  static LogState state;
  return state;
}

// Before the logger exists (or while it loads its configuration) messages go straight to the
// engine console.
void WriteToConsole(Severity severity, std::string_view message, const engine::Object* context) {
  switch (severity) {
    case Severity::Info: engine::Log::Instance().Write(engine::LogLevel::Info, message, context); break;
    case Severity::Warning: engine::Log::Instance().Write(engine::LogLevel::Warning, message, context); break;
    case Severity::Error: engine::Log::Instance().Write(engine::LogLevel::Error, message, context); break;
    // Values other than the three single severities, such as combined masks, write nothing.
    default: break;
  }
}

std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> CreateLoaders() {
  std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders;
  for (const TypeInfo* info : TypeRegistry::Instance().GetInheritingTypes(typeid(ILoggerOutputConfigLoader), false, false)) {
    // Types for which `CreateAs` yields null are skipped.
    if (auto loader = info->CreateAs<ILoggerOutputConfigLoader>()) loaders.push_back(std::move(loader));
  }
  return loaders;
}

}  // namespace

Logger* Log::Instance() {
  LogState& state = State();
  // The acquire load pairs with the release store below: a thread that sees the pointer also sees
  // the finished logger.
  if (Logger* logger = state.instance.load(std::memory_order_acquire)) return logger;
  // Must come before the lock. If the constructor or a loader logs, it re-enters here on the same
  // thread, and locking the non-recursive mutex again would be an error.
  if (state.creator.load() == std::this_thread::get_id()) return nullptr;
  std::lock_guard lock(state.creation);
  // Another thread may have finished the logger while this one waited for the lock.
  if (Logger* logger = state.instance.load(std::memory_order_acquire)) return logger;
  state.creator = std::this_thread::get_id();
  // The engine console outlives the logger, which lives for the process.
  engine::Log::Instance();
  auto* logger = new Logger();
  logger->AttachLoaders(CreateLoaders());
  // Published only after the loaders are attached, so other threads never get a half-configured
  // logger.
  state.instance.store(logger, std::memory_order_release);
  state.creator = std::thread::id{};
  return logger;
}

bool Log::IsCreated() { return State().instance.load(std::memory_order_acquire) != nullptr; }

void Log::Write(Severity severity, unsigned priority, std::string_view message, std::source_location where,
                const engine::Object* context) {
  Logger* logger = Instance();
  if (logger == nullptr) {
    WriteToConsole(severity, message, context);
    return;
  }
  // The state is the address of the local `message`, so the logger must build the text before this
  // call returns.
  logger->Write(
      severity, priority, &message, [](const void* state) { return std::string(*static_cast<const std::string_view*>(state)); },
      where, context);
}

void Log::WriteLazy(Severity severity, unsigned priority, TextSource text, std::source_location where,
                    const engine::Object* context) {
  Logger* logger = Instance();
  if (logger == nullptr) {
    // This path asks no filter, so the builder runs unconditionally.
    WriteToConsole(severity, text.build(text.state), context);
    return;
  }
  logger->Write(severity, priority, text.state, text.build, where, context);
}

bool Log::CanDisplayLog(unsigned priority, Severity severity, std::source_location where) {
  Logger* logger = Instance();
  // True without a logger, because a message sent at that moment would reach the console.
  return logger == nullptr || logger->CanDisplayLog(priority, severity, where);
}

bool Log::CanDisplayLog(const ILoggerOutputConfig& config, unsigned priority, Severity severity, std::source_location where) {
  Logger* logger = Instance();
  return logger == nullptr || logger->CanDisplayLog(config, priority, severity, where);
}

void Log::AddConfig(std::shared_ptr<ILoggerOutputConfig> config) {
  if (Logger* logger = Instance()) logger->AddConfig(std::move(config));
}

void Log::RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
  if (Logger* logger = Instance()) logger->RemoveConfig(config);
}

bool Log::AutogenerateCategories() {
  Logger* logger = Instance();
  return logger != nullptr && logger->AutogenerateCategories();
}

void Log::SetAutogenerateCategories(bool value) {
  if (Logger* logger = Instance()) logger->SetAutogenerateCategories(value);
}

}  // namespace framework
