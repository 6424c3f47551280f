/*
 * Filters log messages by severity, priority and dotted category, and hands those that pass to the
 * outputs of the loaded configurations. A change copies the entry list under the mutex, edits the
 * copy and publishes it as a new snapshot; Write and the queries lock just long enough to copy the
 * snapshot pointer. Loaders feed configurations in through AddConfig and later swap them through
 * OnLoaderChanged. A message's categories are cut from the signature of the logging function and
 * compared with rules that were sorted when their configuration was added.
 */
#include "src/framework/logging/logger.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/log.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework {

namespace {

// Depth of a category: "A.B.Type" has two dots and gives 3. The empty category gives 0, so it
// sorts behind all named ones.
std::size_t PartCount(std::string_view category) {
  if (category.empty()) return 0;
  return static_cast<std::size_t>(std::count(category.begin(), category.end(), '.')) + 1;
}

// Tries the whole name, former names included, before the looser suffix match, so an exact name
// cannot be taken by another type that merely ends in it.
const TypeInfo* FindOutputType(const std::string& name) {
  TypeRegistry& registry = TypeRegistry::Instance();
  if (const TypeInfo* info = registry.FindIncludingFormerNames(name)) return info;
  // Configurations may name the output without its namespace, or by its bare class name.
  for (const TypeInfo* info : registry.GetInheritingTypes(typeid(ILoggerOutput), false, false)) {
    const std::string& full = info->FullName();
    // The match must start right after a dot: "EngineOutput" finds
    // "Orvantis.FilteredLogger.EngineOutput", but "Output" does not, as an "e" stands before it.
    // The strict size test keeps the index of that dot from wrapping below zero.
    if (full.size() > name.size() && full.compare(full.size() - name.size(), name.size(), name) == 0 &&
        full[full.size() - name.size() - 1] == '.')
      return info;
  }
  return nullptr;
}

}  // namespace

// Publishes without the lock, as no other thread can know the object yet. From here on snapshot_
// is never null, which lets callers dereference Current() unchecked.
Logger::Logger() : builtIn_(std::make_shared<DefaultOutputConfig>()) {
  std::vector<Entry> entries;
  AddLocked(entries, builtIn_);
  Publish(std::move(entries));
}

Logger::~Logger() = default;

// The returned copy keeps its snapshot alive after a writer has published the next one.
std::shared_ptr<const Logger::Snapshot> Logger::Current() const {
  std::lock_guard lock(mutex_);
  return snapshot_;
}

// Apart from the constructor, callers hold mutex_. The default configuration is chosen here, so it
// always belongs to the same snapshot as the entries.
void Logger::Publish(std::vector<Entry> entries) {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->entries = std::move(entries);
  for (const Entry& entry : snapshot->entries) {
    if (entry.config->DisableBuiltInOutput()) {
      snapshot->defaultConfig = entry.config;
      break;
    }
  }
  if (!snapshot->defaultConfig) snapshot->defaultConfig = builtIn_;
  snapshot_ = std::move(snapshot);
}

std::vector<CategoryConfig> Logger::SortCategories(const ILoggerOutputConfig& config) {
  std::vector<CategoryConfig> sorted;
  const std::vector<CategoryConfig>* categories = config.Categories();
  if (categories == nullptr) return sorted;
  sorted = *categories;
  // The stable sort keeps configured order among rules of equal depth. Rules with the same name
  // have the same depth, so the first one configured is also the first one met below and is the
  // one kept.
  std::stable_sort(sorted.begin(), sorted.end(), [](const CategoryConfig& a, const CategoryConfig& b) {
    return PartCount(a.category) > PartCount(b.category);
  });
  std::vector<CategoryConfig> unique;
  std::vector<std::string> duplicates;
  for (CategoryConfig& category : sorted) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&](const CategoryConfig& kept) { return kept.category == category.category; });
    if (seen) {
      // A name is reported once, however often it is repeated.
      if (std::find(duplicates.begin(), duplicates.end(), category.category) == duplicates.end())
        duplicates.push_back(category.category);
    } else {
      unique.push_back(std::move(category));
    }
  }
  if (!duplicates.empty()) {
    std::string text = "Output config '" + config.ConfigTypeName() + "' contains duplicate categories:\n";
    for (const std::string& name : duplicates) text += name + "\n";
    text += "First found category will be used and duplicates will be removed. Remove duplicates from config to get rid of this warning.";
    // Goes straight to the engine log: AddConfig holds mutex_ at this point, and Write would lock
    // it a second time through Current().
    engine::Log::Instance().Write(engine::LogLevel::Warning, text);
  }
  return unique;
}

// Never returns null. An unknown type and a type that yields no instance both end in the engine
// output, so entries can be written to without a check.
std::shared_ptr<ILoggerOutput> Logger::CreateOutput(const std::string& typeName) {
  if (const TypeInfo* info = FindOutputType(typeName)) {
    if (auto output = info->CreateAs<ILoggerOutput>()) return output;
  }
  engine::Log::Instance().Write(engine::LogLevel::Error,
                                "Logger output type '" + typeName + "' not found. The engine console is used instead.");
  return std::make_shared<EngineOutput>();
}

// Works on the caller's unpublished list. Configurations naming the same output type share one
// output object, so state such as ConsoleOutput's mutex covers all of them.
void Logger::AddLocked(std::vector<Entry>& entries, std::shared_ptr<ILoggerOutputConfig> config) {
  Entry entry;
  const std::string outputType = config->OutputProviderType();
  for (const Entry& existing : entries) {
    if (existing.config->OutputProviderType() == outputType) {
      entry.output = existing.output;
      break;
    }
  }
  if (!entry.output) entry.output = CreateOutput(outputType);
  entry.sortedCategories = SortCategories(*config);
  // Comes after the search for a shared output, so a configuration with the built-in one's output
  // type takes over that object before its entry goes.
  if (config->DisableBuiltInOutput()) RemoveLocked(entries, builtIn_.get());
  entry.config = std::move(config);
  entries.push_back(std::move(entry));
}

// Compares addresses, not contents; a configuration that is not in the list changes nothing.
void Logger::RemoveLocked(std::vector<Entry>& entries, const ILoggerOutputConfig* config) {
  std::erase_if(entries, [config](const Entry& entry) { return entry.config.get() == config; });
}

// Null is ignored, so OnLoaderChanged can pass on its arguments unchecked.
void Logger::AddConfig(std::shared_ptr<ILoggerOutputConfig> config) {
  if (!config) return;
  std::lock_guard lock(mutex_);
  // Edits a copy, because other threads may be reading the published list.
  std::vector<Entry> entries = snapshot_->entries;
  for (const Entry& entry : entries) {
    if (entry.config == config) {
      engine::Log::Instance().Write(engine::LogLevel::Warning, "You are trying to load already loaded config.");
      return;
    }
  }
  // New entries go to the end, so the earliest loaded configuration that replaces the built-in
  // output stays the default.
  AddLocked(entries, std::move(config));
  Publish(std::move(entries));
}

void Logger::RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
  if (!config) return;
  std::lock_guard lock(mutex_);
  std::vector<Entry> entries = snapshot_->entries;
  const auto before = entries.size();
  const bool disabledBuiltIn = config->DisableBuiltInOutput();
  RemoveLocked(entries, config.get());
  // Nothing was removed, so the current snapshot stays in place.
  if (entries.size() == before) return;
  // The built-in output returns only when the last configuration that replaces it has gone. With
  // two such configurations, removing the first leaves it out and removing the second brings it
  // back.
  if (disabledBuiltIn) {
    const bool anyDisables =
        std::any_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.config->DisableBuiltInOutput(); });
    const bool hasBuiltIn =
        std::any_of(entries.begin(), entries.end(), [this](const Entry& entry) { return entry.config == builtIn_; });
    if (!anyDisables && !hasBuiltIn) AddLocked(entries, builtIn_);
  }
  Publish(std::move(entries));
}

std::shared_ptr<ILoggerOutputConfig> Logger::DefaultOutputConfiguration() const { return Current()->defaultConfig; }

std::vector<std::shared_ptr<ILoggerOutputConfig>> Logger::OutputConfigurations() const {
  std::vector<std::shared_ptr<ILoggerOutputConfig>> result;
  for (const Entry& entry : Current()->entries) result.push_back(entry.config);
  return result;
}

// Each loader must be non-null. The subscriptions are declared after loaders_ in the class, so
// they are destroyed before the loaders they refer to.
void Logger::AttachLoaders(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders) {
  for (auto& loader : loaders) {
    loaderSubscriptions_.push_back(loader->LoggerOutputConfigChangedFrom().Subscribe(
        [this](std::shared_ptr<ILoggerOutputConfig> newConfig, std::shared_ptr<ILoggerOutputConfig> oldConfig) {
          OnLoaderChanged(newConfig, oldConfig);
        }));
    loaders_.push_back(loader);
    if (auto config = loader->Load()) AddConfig(std::move(config));
  }
  // Must follow the Load calls, as a loader may know its flag only then:
  // LoggerConfiguratorOutputLoader reports false until it has a node.
  RecomputeAutogenerate();
}

void Logger::OnLoaderChanged(const std::shared_ptr<ILoggerOutputConfig>& newConfig,
                             const std::shared_ptr<ILoggerOutputConfig>& oldConfig) {
  // Removal comes first because both arguments may be the same object. Adding first would be
  // refused as already loaded, and the removal would then drop it. Adding it again also re-reads
  // its rules and output type, which the entry had cached.
  RemoveConfig(oldConfig);
  AddConfig(newConfig);
  RecomputeAutogenerate();
}

// Overwrites a value set through SetAutogenerateCategories. The result is gathered in a local and
// stored once, so other threads see no intermediate value.
void Logger::RecomputeAutogenerate() {
  if (loaders_.empty()) {
    autogenerate_ = true;
    return;
  }
  bool any = false;
  for (const auto& loader : loaders_) any = any || loader->AutogenerateCategories();
  autogenerate_ = any;
}

// The deepest matching rule decides alone. With rules "A.B" at minimum 5 and "A" at minimum 0, a
// message of priority 3 from "A.B.Type.Run" is dropped by "A.B", and "A" is not consulted.
bool Logger::Passes(const Entry& entry, unsigned priority, Severity severity,
                    const std::vector<std::string_view>* categories) {
  if (!SeverityPasses(entry.config->TypeFilter(), severity)) return false;
  if (entry.sortedCategories.empty() || categories == nullptr || categories->empty()) return true;
  for (const CategoryConfig& rule : entry.sortedCategories) {
    for (std::string_view category : *categories) {
      if (rule.category == category) return SeverityPasses(rule.logTypeFilter, severity) && priority >= rule.minimumPriority;
    }
  }
  return true;
}

// Answers for the default configuration alone; other loaded ones may decide differently.
bool Logger::CanDisplayLog(unsigned priority, Severity severity, std::source_location where) const {
  return CanDisplayLog(*Current()->defaultConfig, priority, severity, where);
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& config, unsigned priority, Severity severity,
                           std::source_location where) const {
  Entry entry;
  // An aliasing pointer with no owner: it refers to the caller's object without keeping it alive
  // or deleting it. The entry lives only for this call and its output stays null, which Passes
  // does not touch.
  entry.config = std::shared_ptr<ILoggerOutputConfig>(std::shared_ptr<ILoggerOutputConfig>{}, const_cast<ILoggerOutputConfig*>(&config));
  bool found = false;
  auto snapshot = Current();
  for (const Entry& existing : snapshot->entries) {
    if (existing.config.get() == &config) {
      entry.sortedCategories = existing.sortedCategories;
      found = true;
      break;
    }
  }
  if (!found) {
    if (const auto* categories = config.Categories()) entry.sortedCategories = *categories;
  }
  // The categories are views into this string, so it must outlive them and stay unchanged until
  // Passes returns.
  std::string path;
  std::vector<std::string_view> categories;
  if (!entry.sortedCategories.empty() && AutogenerateCategories()) {
    path = CategoryPath(where.function_name());
    categories = CategoriesOf(path);
  }
  return Passes(entry, priority, severity, &categories);
}

void Logger::Write(Severity severity, unsigned priority, const void* state, std::string (*build)(const void*),
                   std::source_location where, const engine::Object* context) const {
  // Holding the snapshot keeps its configurations and outputs alive through the loop, even if
  // another thread removes one meanwhile. The mutex is already free while outputs run.
  auto snapshot = Current();
  std::optional<std::string> text;
  std::string path;
  std::vector<std::string_view> categories;
  bool categoriesReady = false;
  for (const Entry& entry : snapshot->entries) {
    // Passes repeats this test, but making it here spares the signature parsing for entries that
    // drop the severity anyway.
    if (!SeverityPasses(entry.config->TypeFilter(), severity)) continue;
    if (!entry.sortedCategories.empty() && !categoriesReady) {
      // Set even when generation is off, so the switch is read at most once and every entry judges
      // the message by the same categories.
      categoriesReady = true;
      if (AutogenerateCategories()) {
        path = CategoryPath(where.function_name());
        categories = CategoriesOf(path);
      }
    }
    if (!Passes(entry, priority, severity, &categories)) continue;
    // Built for the first entry that passes and reused for the rest; a message nobody shows costs
    // no formatting.
    if (!text) text = build(state);
    if (context != nullptr) {
      entry.output->Log(*text, priority, severity, *context);
    } else {
      entry.output->Log(*text, priority, severity);
    }
  }
}

// Example: "void ns::Foo<int>::Run(int)" loses its parameter list, then "void ", and becomes
// "ns.Foo.Run" if the type is not registered.
std::string Logger::CategoryPath(std::string_view signature) {
  if (auto with = signature.find(" [with "); with != std::string_view::npos) signature = signature.substr(0, with);
  // The parameter list: the first "(" outside template arguments that is not part of the
  // name "operator()".
  std::size_t open = std::string_view::npos;
  int angle = 0;
  int paren = 0;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const char c = signature[i];
    if (c == '<') {
      ++angle;
    } else if (c == '>') {
      if (angle > 0) --angle;
    } else if (c == '(' && angle == 0 && paren == 0) {
      // In "void ns::F::operator()(int)" the first pair of parentheses belongs to the name. Both
      // are skipped, so the second "(" is taken as the parameter list.
      if (i >= 8 && signature.substr(i - 8, 8) == "operator" && i + 1 < signature.size() && signature[i + 1] == ')') {
        ++i;
        continue;
      }
      open = i;
      break;
    } else if (c == '(') {
      // Reached inside template arguments, as in a return type std::function<void(int)>.
      ++paren;
    } else if (c == ')') {
      if (paren > 0) --paren;
    }
  }
  // Cutting at the first list also drops what follows it, so a lambda in
  // "ns::Foo::Run()::<lambda()>" is filed under Run.
  std::string_view name = open == std::string_view::npos ? signature : signature.substr(0, open);
  // Drop the return type and specifiers: the text after the last space outside template
  // arguments.
  angle = 0;
  // Scans backwards, so ">" opens a bracket and "<" closes it. The space in "Foo<int, long>::Run"
  // is thereby ignored, while the one after the return type ends the scan.
  for (std::size_t i = name.size(); i-- > 0;) {
    const char c = name[i];
    if (c == '>') {
      ++angle;
    } else if (c == '<') {
      if (angle > 0) --angle;
    } else if (c == ' ' && angle == 0) {
      name = name.substr(i + 1);
      break;
    }
  }
  // Needs the name with its "::" and template brackets intact, so it runs before they are removed
  // below.
  if (std::string system = SystemCategoryPath(name); !system.empty()) return system;
  std::string path;
  path.reserve(name.size());
  angle = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') {
      ++angle;
      continue;
    }
    if (c == '>') {
      if (angle > 0) --angle;
      continue;
    }
    if (angle > 0) continue;
    if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      path += '.';
      ++i;
      continue;
    }
    // A mark written against the name, as in "Foo *ns::Run()", belongs to the return type.
    if (c == '*' || c == '&') continue;
    path += c;
  }
  return path;
}

// Example: for "ns::Foo<int>::Run" the type looked up is "ns::Foo"; if it is registered as
// "Sys.Foo`1", the result is "Sys.Foo.Run".
std::string Logger::SystemCategoryPath(std::string_view name) {
  // The last "::" outside template arguments separates the declaring type from the method.
  std::size_t separator = std::string_view::npos;
  int angle = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++angle;
    if (name[i] == '>' && angle > 0) --angle;
    if (angle == 0 && name[i] == ':' && name[i + 1] == ':') separator = i;
  }
  if (separator == std::string_view::npos) return {};
  std::string_view owner = name.substr(0, separator);
  std::string_view method = name.substr(separator + 2);
  // A member of a class template is named after the template.
  if (const std::size_t open = owner.find('<'); open != std::string_view::npos) {
    // Text after the arguments, as in "ns::Foo<int>::Inner", means a nested type; cutting at "<"
    // would file it under Foo.
    if (owner.back() != '>') return {};
    owner = owner.substr(0, open);
  }
  std::string system = TypeRegistry::Instance().FullNameOfCppType(owner);
  if (system.empty()) return {};
  // A generic type's name loses its arity mark ("`1").
  if (const std::size_t mark = system.rfind('`'); mark != std::string::npos && mark + 2 == system.size()) system.resize(mark);
  // A type without a namespace is a category of its own.
  if (system.find('.') == std::string::npos) return system;
  // All instances of a method template share one category.
  if (const std::size_t open = method.find('<'); open != std::string_view::npos) method = method.substr(0, open);
  return system + "." + std::string(method);
}

// The results point into the caller's characters and are valid only as long as those are. An empty
// path gives no categories, which Passes treats as a message to show.
std::vector<std::string_view> Logger::CategoriesOf(std::string_view path) {
  std::vector<std::string_view> categories;
  if (path.empty()) return categories;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == '.') categories.push_back(path.substr(0, i));
  categories.push_back(path);
  return categories;
}

}  // namespace framework
