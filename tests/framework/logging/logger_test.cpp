/*
 * Drives log messages through the logger and checks which ones reach the engine console, where
 * engine::LogCapture records them. A message enters through Logger::Write or a Log helper and is
 * weighed by severity, priority and category against the configurations added to the logger; the
 * category path comes from the function signature in its source location. Tests of filtering build
 * a local Logger and feed it through the shared Write helper, while the Log tests use the process
 * logger. One test swaps the process logger's configurations and must put them back, because that
 * logger is shared state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "src/framework/config/property_tree.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/logging/logger.hpp"
#include "src/framework/logging/logger_configurator_config_node.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework::logtest {

// Places that log, so that messages carry known categories.
struct Type {
  // The location is taken inside this body, so function_name() names this Run and the category
  // path ends in Type.Run, whoever calls it.
  static std::source_location Run() { return std::source_location::current(); }
};
struct Other {
  static std::source_location Run() { return std::source_location::current(); }
};
// Registered under system names, one with a namespace and one without.
struct Probe {
  static std::source_location Run() { return std::source_location::current(); }
};
struct LoneProbe {
  static std::source_location Run() { return std::source_location::current(); }
};

namespace {

// A configuration made of a rule list and a severity mask. It replaces the built-in output, so a
// test sees what its own rules let through.
class RulesConfig : public ILoggerOutputConfig {
 public:
  // The mask defaults to every severity bit, so a test about categories is decided by its rules
  // alone.
  explicit RulesConfig(std::vector<CategoryConfig> rules, Severity mask = kAllSeverityBits)
      : rules_(std::move(rules)), mask_(mask) {}
  // Points into this object, so the result must not be used after the configuration is gone.
  [[nodiscard]] const std::vector<CategoryConfig>* Categories() const override { return &rules_; }
  [[nodiscard]] Severity TypeFilter() const override { return mask_; }
  [[nodiscard]] std::string OutputProviderType() const override { return EngineOutput::kTypeName; }
  // With the built-in output left on, a message that the rules drop could still reach the capture
  // and spoil the checks for a count of 0.
  [[nodiscard]] bool DisableBuiltInOutput() const override { return true; }
  // The duplicate-category warning quotes this name, so changing it breaks the expected text in
  // that test.
  [[nodiscard]] std::string ConfigTypeName() const override { return "RulesConfig"; }

 private:
  std::vector<CategoryConfig> rules_;
  Severity mask_;
};

// Turns the untyped state back into text. The cast is valid only when the state is the address of
// a std::string, as the Write helper passes it.
std::string Text(const void* state) { return *static_cast<const std::string*>(state); }

// Takes the location as an argument so that a test can log as if from Type or Other. The address
// of text is handed on as the state, which is sound while the string lives, that is, for the
// length of this call.
void Write(Logger& logger, Severity severity, const std::string& text, std::source_location where, unsigned priority = 0) {
  logger.Write(severity, priority, &text, &Text, where);
}

// Compares the whole text, so a prefix added to a message gives 0, and a message shown twice gives
// 2.
std::size_t Count(const engine::LogCapture& capture, const std::string& text) {
  std::size_t n = 0;
  for (const engine::LogLine& line : capture.Lines())
    if (line.text == text) ++n;
  return n;
}

TEST(Logger, TheDefaultLoggerNodeShowsWarningsAndErrorsOnly) {
  Logger logger;
  auto node = std::make_shared<LoggerConfiguratorConfigNode>();
  logger.AddConfig(node);
  engine::LogCapture capture;
  const auto here = std::source_location::current();
  Write(logger, Severity::Info, "info line", here);
  Write(logger, Severity::Warning, "warning line", here);
  Write(logger, Severity::Error, "error line", here);
  EXPECT_EQ(Count(capture, "info line"), 0u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "warning line"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "error line"));
  // The text is written as given: no prefix, no time stamp.
  for (const engine::LogLine& line : capture.Lines()) EXPECT_TRUE(line.text == "warning line" || line.text == "error line");

  auto all = std::make_shared<LoggerConfiguratorConfigNode>();
  all->releaseBuildFilterSettings.typeFilter = Severity::All;
  // The old node goes first, so that only the wider filter applies. The capture still holds the
  // earlier lines, but "info line" was not among them, so finding it now is due to the new node.
  logger.RemoveConfig(node);
  logger.AddConfig(all);
  Write(logger, Severity::Info, "info line", here);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "info line"));
}

// Rules do not add up; the longest matching category decides alone. The path
// framework.logtest.Type.Run matches both the namespace rule and the Type rule, and the warning
// appears because the Type rule wins over the one that allows errors only.
TEST(Logger, TheMostSpecificRuleDecides) {
  Logger logger;
  logger.AddConfig(std::make_shared<RulesConfig>(std::vector<CategoryConfig>{
      {"framework.logtest", Severity::Error, 0, false},
      {"framework.logtest.Type", kAllSeverityBits, 0, false},
      {"framework.logtest.Other.Run", kAllSeverityBits, 5, false},
  }));
  engine::LogCapture capture;
  Write(logger, Severity::Warning, "from Type", Type::Run());
  Write(logger, Severity::Warning, "from Other", Other::Run());
  // Equal to the rule's minimum of 5, so the bound is inclusive.
  Write(logger, Severity::Warning, "from Other with priority", Other::Run(), 5);
  // This location is the test body, which lies in the namespace but in neither of the two types,
  // so the first rule applies.
  Write(logger, Severity::Warning, "from elsewhere", std::source_location::current());
  EXPECT_EQ(Count(capture, "from Type"), 1u);
  EXPECT_EQ(Count(capture, "from Other"), 0u) << "minimum priority 5 drops priority 0";
  EXPECT_EQ(Count(capture, "from Other with priority"), 1u);
  EXPECT_EQ(Count(capture, "from elsewhere"), 0u) << "the namespace rule allows errors only";
}

TEST(Logger, BuildsTheTextOnlyWhenAnOutputAcceptsIt) {
  Logger logger;
  // With an empty rule list, the severity mask is what decides.
  logger.AddConfig(std::make_shared<RulesConfig>(std::vector<CategoryConfig>{}, Severity::Error));
  int builds = 0;
  // The state is the counter itself, so each call of the formatter adds one. Casting away const is
  // valid here because builds is not a const object.
  auto build = [](const void* state) {
    ++*static_cast<int*>(const_cast<void*>(state));
    return std::string("built");
  };
  logger.Write(Severity::Info, 0, &builds, build, std::source_location::current());
  EXPECT_EQ(builds, 0);
  logger.Write(Severity::Error, 0, &builds, build, std::source_location::current());
  EXPECT_EQ(builds, 1);
}

// A format argument that counts its own conversions. It holds a pointer, so copies made on the way
// add to the same counter and ToString can stay const.
struct Counted {
  int* formats;
  [[nodiscard]] std::string ToString() const {
    ++*formats;
    return "counted";
  }
};

TEST(Log, FormatsArgumentsOnlyForShownMessages) {
  int formats = 0;
  // What the process logger shows depends on its configuration, so the dropped case is checked
  // only if Info is filtered out at this moment.
  if (!Log::CanDisplayLog(Severity::Info)) {
    Log::InfoFormat("dropped {0}", Counted{&formats});
    EXPECT_EQ(formats, 0);
  }
  engine::LogCapture capture;
  Log::ErrorFormat("shown {0}", Counted{&formats});
  // A lower bound: converting the argument more than once for a shown message is allowed.
  EXPECT_GE(formats, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "shown counted"));
}

struct Named final : engine::Object {
  std::string name = "Named";
  [[nodiscard]] const std::string& Name() const override { return name; }
};

// The context forms hand their object to the engine console with the message.
TEST(Log, ContextFormsAttachTheirObject) {
  Named object;
  engine::LogCapture capture;
  Log::Warning("plain about the object", object);
  Log::Error("with a priority", 3u, object);
  // In these calls the unsigned literals 3u and 2u are priorities, while the plain 1 and 2 are the
  // values that fill {0}.
  Log::WarningFormat(object, "format {0}", 1);
  Log::ErrorFormat(2u, object, "format {0} with a priority", 2);
  Log::Error("about nothing");
  // Comparing the full list checks the order and that each message appears once. The null in the
  // last pair shows that no context is carried over from the call before.
  std::vector<std::pair<std::string, const engine::Object*>> seen;
  for (const engine::LogLine& line : capture.Lines()) seen.emplace_back(line.text, line.context);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, const engine::Object*>>{{"plain about the object", &object},
                                                                             {"with a priority", &object},
                                                                             {"format 1", &object},
                                                                             {"format 2 with a priority", &object},
                                                                             {"about nothing", nullptr}}));
}

TEST(Logger, WarnsOnceAboutDuplicateCategoriesAndKeepsTheFirst) {
  Logger logger;
  // Opened before AddConfig, because the duplicate warning is logged during that call.
  engine::LogCapture capture;
  logger.AddConfig(std::make_shared<RulesConfig>(std::vector<CategoryConfig>{
      {"framework.logtest.Type", Severity::Error, 0, false},
      {"framework.logtest.Type", kAllSeverityBits, 0, false},
      {"framework.logtest.Type", kAllSeverityBits, 0, false},
  }));
  const std::string warning =
      "Output config 'RulesConfig' contains duplicate categories:\nframework.logtest.Type\nFirst found category will be used "
      "and duplicates will be removed. Remove duplicates from config to get rid of this warning.";
  // Two of the three rules are duplicates, yet there is one warning and it lists the category
  // once.
  EXPECT_EQ(Count(capture, warning), 1u);
  // The first rule allows errors only. Had a later one won, its full mask would have shown this
  // warning.
  Write(logger, Severity::Warning, "dropped by the first rule", Type::Run());
  EXPECT_EQ(Count(capture, "dropped by the first rule"), 0u);
}

TEST(Logger, RemovingTheLastReplacingConfigBringsBackTheBuiltInOutput) {
  Logger logger;
  auto config = std::make_shared<RulesConfig>(std::vector<CategoryConfig>{}, Severity::Error);
  logger.AddConfig(config);
  EXPECT_EQ(logger.DefaultOutputConfiguration(), config);
  engine::LogCapture capture;
  logger.AddConfig(config);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "You are trying to load already loaded config."));
  // One removal is enough although the configuration was passed to AddConfig twice, since the
  // second call was refused. The single configuration left must be the built-in one: it shows
  // Info, which the Error mask would have dropped.
  logger.RemoveConfig(config);
  EXPECT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_TRUE(logger.CanDisplayLog(0, Severity::Info, std::source_location::current()));
}

// Rules are written with the system's type names: a registered type's methods carry its system
// namespace, and a type without one has a single category.
TEST(Logger, RulesMatchTheSystemNamesOfRegisteredTypes) {
  ScopedTypeRegistration registration;
  // Has to come before the paths are derived. Without a registered name, Probe would fall under
  // framework.logtest, as Type does.
  registration.Register<Probe>("Orvantis.Consent.LogProbe");
  registration.Register<LoneProbe>("LoneProbe");
  EXPECT_EQ(Logger::CategoriesOf(Logger::CategoryPath(Probe::Run().function_name())),
            (std::vector<std::string_view>{"Orvantis", "Orvantis.Consent", "Orvantis.Consent.LogProbe",
                                           "Orvantis.Consent.LogProbe.Run"}));
  // The registered name has no namespace, so the method is left out and a rule on "LoneProbe.Run"
  // would have nothing to match.
  EXPECT_EQ(Logger::CategoriesOf(Logger::CategoryPath(LoneProbe::Run().function_name())),
            (std::vector<std::string_view>{"LoneProbe"}));

  Logger logger;
  logger.AddConfig(std::make_shared<RulesConfig>(std::vector<CategoryConfig>{
      {"Orvantis.Consent", Severity::Error, 0, false},
      {"LoneProbe", Severity::Error, 0, false},
  }));
  engine::LogCapture capture;
  Write(logger, Severity::Warning, "probe warning", Probe::Run());
  Write(logger, Severity::Error, "probe error", Probe::Run());
  Write(logger, Severity::Warning, "lone warning", LoneProbe::Run());
  // Type is not registered, so neither rule matches its path. A message without a matching rule is
  // left to the configuration's mask, which here admits every severity.
  Write(logger, Severity::Warning, "unregistered warning", Type::Run());
  EXPECT_EQ(Count(capture, "probe warning"), 0u) << "the rule on the system namespace applies";
  EXPECT_EQ(Count(capture, "probe error"), 1u);
  EXPECT_EQ(Count(capture, "lone warning"), 0u);
  EXPECT_EQ(Count(capture, "unregistered warning"), 1u);
}

TEST(Logger, DerivesCategoriesFromFunctionSignatures) {
  struct Row {
    const char* signature;
    const char* path;
  };
  // The return type, parameters, template arguments, trailing const, "[with ...]" and lambda
  // suffix all have to go. Cutting at the first space or parenthesis would not do: the std::map
  // return type contains both, and operator() keeps its own parentheses as part of the name.
  const Row rows[] = {
      {"void framework::ConsentService::Initialize()", "Orvantis.Consent.ConsentService.Initialize"},
      {"static void framework::Log::Info(std::string_view, std::source_location)", "framework.Log.Info"},
      {"framework::Task<framework::ConsentViewResult> framework::ConsentService::AskForConsentAsync(framework::ConsentType)",
       "Orvantis.Consent.ConsentService.AskForConsentAsync"},
      {"framework::ConsentService::Initialize()::<lambda(int)>", "Orvantis.Consent.ConsentService.Initialize"},
      {"void framework::Holder<T>::Run() [with T = int]", "framework.Holder.Run"},
      {"std::map<int, std::function<void()> > framework::X::Make() const", "framework.X.Make"},
      {"void framework::X::operator()()", "framework.X.operator()"},
      {"int main()", "main"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.signature);
    EXPECT_EQ(Logger::CategoryPath(row.signature), row.path);
  }
  // The path is cut at each dot, giving every prefix from the outermost to the full path.
  EXPECT_EQ(Logger::CategoriesOf("A.B.Type.Run"), (std::vector<std::string_view>{"A", "A.B", "A.B.Type", "A.B.Type.Run"}));
}

// The framework's classes that log but are not registered types carry system names too, so a
// rule on "Orvantis" governs their messages.
TEST(Logger, FrameworkClassesOutsideTheRegistryLogUnderSystemNames) {
  struct Row {
    const char* signature;
    const char* path;
  };
  // Config appears twice in the path of Config::Update because the last part of its system
  // namespace and the class share that name.
  const Row rows[] = {
      {"void framework::CoreInitializer::InitializeServices()", "Orvantis.CoreInitializer.InitializeServices"},
      {"framework::PropertyTree* framework::PropertyTree::GetPropertyTree(std::string_view)",
       "Orvantis.Data.Config.PropertyTree.GetPropertyTree"},
      {"void framework::Config::Update(const framework::PropertyTree&)", "Orvantis.Data.Config.Config.Update"},
      {"static std::shared_ptr<framework::Config> framework::ConfigTools::LoadConfig()", "Orvantis.Data.Config.ConfigTools.LoadConfig"},
      {"static bool framework::FileUtility::WriteTextFile(std::string_view, std::string_view, framework::TargetDirectory)",
       "Orvantis.FileUtility.WriteTextFile"},
      {"void framework::FileDownloadRequest::StartDownload()", "Orvantis.FileDownloadRequest.StartDownload"},
      {"static void framework::ThreadUtility::ExecuteOnMainThread(std::function<void()>)",
       "Orvantis.ThreadUtility.ExecuteOnMainThread"},
      {"void framework::WorkerPool::Run()", "Orvantis.WorkerPool.Run"},
      {"void framework::ConsentStatusController::Load()", "Orvantis.Consent.ConsentStatusController.Load"},
      {"void framework::AssetsCache::Clean()", "Orvantis.Assets.AssetsCache.Clean"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.signature);
    EXPECT_EQ(Logger::CategoryPath(row.signature), row.path);
  }

  // A real message, the tree's unresolved-path warning, with the rule as the process logger's
  // only configuration.
  Logger& logger = *Log::Instance();
  // A copy, so the loops below walk a fixed list while the logger's own list changes.
  const auto saved = logger.OutputConfigurations();
  auto rules = std::make_shared<RulesConfig>(std::vector<CategoryConfig>{{"Orvantis", Severity::Error, 0, false}});
  // Added before the saved configurations are removed, and removed after they are back, so the
  // logger keeps a configuration throughout.
  logger.AddConfig(rules);
  for (const auto& config : saved) logger.RemoveConfig(config);
  engine::LogCapture capture;
  PropertyTree tree;
  (void)tree.GetPropertyTree("missing/inner");
  // Added back in the saved order, on which the comparison below depends.
  for (const auto& config : saved) logger.AddConfig(config);
  logger.RemoveConfig(rules);
  EXPECT_FALSE(capture.Contains("cannot be resolved in property tree")) << "the \"Orvantis\" rule allows errors only";
  EXPECT_EQ(logger.OutputConfigurations(), saved) << "restored";
  (void)tree.GetPropertyTree("missing/inner");
  // The same lookup now logs its warning, so the silence before came from the rule and not from
  // the lookup.
  EXPECT_TRUE(capture.Contains("cannot be resolved in property tree"));
}

TEST(LoggerConfiguratorConfigNode, ReadsTheLoggerNode) {
  // The three groups are joined in the order predefined, custom, grouped, which gives A, B, C at
  // indexes 0, 1 and 2.
  auto node = Json::DeserializeFromString<std::shared_ptr<LoggerConfiguratorConfigNode>>(R"({
    "releaseBuildFilterSettings": {"outputType": "FilteredLogger.EngineOutput", "typeFilter": "Warning, Error"},
    "predefinedCategories": {"categories": [{"category": "A"}]},
    "customCategories": [{"category": "B", "logTypeFilter": -1, "minimumPriority": 2}],
    "groupedCategories": [{"name": "g", "categories": [{"category": "C"}]}]
  })");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->Validate());
  EXPECT_EQ(node->OutputProviderType(), EngineOutput::kTypeName);
  // The comma-separated names are combined as flags: 6 has two bits set, one for each name.
  EXPECT_EQ(node->TypeFilter(), static_cast<Severity>(6));
  ASSERT_EQ(node->Categories()->size(), 3u);
  EXPECT_EQ((*node->Categories())[1].category, "B");
  EXPECT_EQ((*node->Categories())[1].minimumPriority, 2u);
  // A filter of -1 has every bit set, so Info passes as well.
  EXPECT_TRUE(SeverityPasses((*node->Categories())[1].logTypeFilter, Severity::Info));
  EXPECT_EQ((*node->Categories())[2].category, "C");
}

}  // namespace
}  // namespace framework::logtest
