#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "src/framework/logging/logger_output_config.hpp"

namespace framework {

// Routes messages to outputs. Each output configuration has a severity mask and category
// rules sorted most specific first; a message's categories come from the function that logs
// it. Configuration changes happen on the main thread and publish a new immutable snapshot,
// so messages from worker threads read a consistent list without waiting on a writer.
//
// Filter of one configuration, in order: a severity outside its mask drops the message; no
// rules, or a message without categories, shows it; else the first rule whose category equals
// one of the message's decides (severity in its mask and priority at least its minimum);
// no matching rule shows it.
class Logger {
 public:
  Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;
  ~Logger();

  // Subscribes to each loader, adds the configuration it loads, and takes the OR of their
  // category flags (true without loaders).
  void AttachLoaders(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders);

  void AddConfig(std::shared_ptr<ILoggerOutputConfig> config);
  void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config);
  // The first configuration that replaces the built-in output, else the built-in one.
  [[nodiscard]] std::shared_ptr<ILoggerOutputConfig> DefaultOutputConfiguration() const;
  [[nodiscard]] std::vector<std::shared_ptr<ILoggerOutputConfig>> OutputConfigurations() const;

  [[nodiscard]] bool AutogenerateCategories() const { return autogenerate_.load(std::memory_order_relaxed); }
  void SetAutogenerateCategories(bool value) { autogenerate_ = value; }

  [[nodiscard]] bool CanDisplayLog(unsigned priority, Severity severity, std::source_location where) const;
  [[nodiscard]] bool CanDisplayLog(const ILoggerOutputConfig& config, unsigned priority, Severity severity,
                                   std::source_location where) const;

  // Writes a message whose text `build(state)` makes on demand (at most once).
  // `context`, when given, is handed to the outputs with the message.
  void Write(Severity severity, unsigned priority, const void* state, std::string (*build)(const void*),
             std::source_location where, const engine::Object* context = nullptr) const;

  // The dotted path "namespace.Type.Method" of a compiler function signature such as
  // "void framework::ConsentService::Initialize()" (return type, parameters, template
  // arguments and lambda parts removed). A method of a registered type is filed under the
  // type's system name ("Orvantis.Consent.ConsentService.Initialize"), and a registered type
  // without a namespace is one category; other functions keep their C++ names.
  [[nodiscard]] static std::string CategoryPath(std::string_view functionName);
  // All dot-prefixes of `path` ("A", "A.B", "A.B.Type", "A.B.Type.Run").
  [[nodiscard]] static std::vector<std::string_view> CategoriesOf(std::string_view path);

 private:
  struct Entry {
    std::shared_ptr<ILoggerOutputConfig> config;
    std::shared_ptr<ILoggerOutput> output;
    std::vector<CategoryConfig> sortedCategories;
  };
  struct Snapshot {
    std::vector<Entry> entries;
    std::shared_ptr<ILoggerOutputConfig> defaultConfig;
  };

  [[nodiscard]] std::shared_ptr<const Snapshot> Current() const;
  void Publish(std::vector<Entry> entries);
  void AddLocked(std::vector<Entry>& entries, std::shared_ptr<ILoggerOutputConfig> config);
  void RemoveLocked(std::vector<Entry>& entries, const ILoggerOutputConfig* config);
  void OnLoaderChanged(const std::shared_ptr<ILoggerOutputConfig>& newConfig, const std::shared_ptr<ILoggerOutputConfig>& oldConfig);
  void RecomputeAutogenerate();
  static bool Passes(const Entry& entry, unsigned priority, Severity severity, const std::vector<std::string_view>* categories);
  [[nodiscard]] static std::shared_ptr<ILoggerOutput> CreateOutput(const std::string& typeName);
  [[nodiscard]] static std::vector<CategoryConfig> SortCategories(const ILoggerOutputConfig& config);
  // The system path of "cpp::Type::Method" when the type is registered, else empty.
  [[nodiscard]] static std::string SystemCategoryPath(std::string_view name);

  mutable std::mutex mutex_;        // guards `snapshot_` and changes
  std::shared_ptr<const Snapshot> snapshot_;
  std::shared_ptr<ILoggerOutputConfig> builtIn_;
  std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders_;
  std::vector<engine::Subscription> loaderSubscriptions_;
  std::atomic<bool> autogenerate_{true};
};

}  // namespace framework
