// The framework's JSON reader and writer side by side with nlohmann-json, on the shipped
// framework configuration and on a document of about 1 MB of the same shape.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "src/framework/json/json.hpp"

namespace {

// The shipped configuration's shape as plain records, readable by both libraries.
struct ServicesConfigShape {
  std::string assetsServiceType, advertsServiceType, audioServiceType, dataServiceType, localizationServiceType,
      loggerConfiguratorServiceType, pluginsServiceType, stateServiceType, storeServiceType, dateTimeServiceType,
      activityModuleType, uiModuleType, componentHostServiceType, inputServiceType;
  // Gives the framework's reader and writer the key for each member. nlohmann-json gets the same
  // fields from the macro after the struct, so a member has to be named in both places; one
  // missing from either list would give the two libraries unequal work and spoil the comparison.
  static void DescribeFields(framework::FieldList<ServicesConfigShape>& f) {
    f.Add<&ServicesConfigShape::assetsServiceType>("assetsServiceType");
    f.Add<&ServicesConfigShape::advertsServiceType>("advertsServiceType");
    f.Add<&ServicesConfigShape::audioServiceType>("audioServiceType");
    f.Add<&ServicesConfigShape::dataServiceType>("dataServiceType");
    f.Add<&ServicesConfigShape::localizationServiceType>("localizationServiceType");
    f.Add<&ServicesConfigShape::loggerConfiguratorServiceType>("loggerConfiguratorServiceType");
    f.Add<&ServicesConfigShape::pluginsServiceType>("pluginsServiceType");
    f.Add<&ServicesConfigShape::stateServiceType>("stateServiceType");
    f.Add<&ServicesConfigShape::storeServiceType>("storeServiceType");
    f.Add<&ServicesConfigShape::dateTimeServiceType>("dateTimeServiceType");
    f.Add<&ServicesConfigShape::activityModuleType>("activityModuleType");
    f.Add<&ServicesConfigShape::uiModuleType>("uiModuleType");
    f.Add<&ServicesConfigShape::componentHostServiceType>("componentHostServiceType");
    f.Add<&ServicesConfigShape::inputServiceType>("inputServiceType");
  }
};
// Generates to_json and from_json beside the struct, with each member's name as its key. On
// reading, a key that the text lacks takes its value from a default-constructed object; on
// writing, every listed member goes out. The struct therefore has to stay default-constructible,
// with its members public.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ServicesConfigShape, assetsServiceType, advertsServiceType, audioServiceType,
                                                dataServiceType, localizationServiceType, loggerConfiguratorServiceType,
                                                pluginsServiceType, stateServiceType, storeServiceType, dateTimeServiceType,
                                                activityModuleType, uiModuleType, componentHostServiceType, inputServiceType)

struct FacadeShape {
  // When nlohmann-json reads a text without this key, the result is true, because the macro takes
  // missing values from the defaults given here.
  bool initializeCoreAutomatically = true;
  std::string remoteConfigHandlerTypeName;
  bool waitForRemoteConfig = false;
  // Held by value, so ServicesConfigShape has to be complete before this struct. The same order
  // runs through all the shapes, from the innermost up to ConfigShape.
  ServicesConfigShape servicesConfig;
  std::vector<std::string> ignoredInitializationFailureTypes;
  static void DescribeFields(framework::FieldList<FacadeShape>& f) {
    // Each string has to equal the member's name, since the macro below makes its keys from those
    // names. Renaming a member would change the nlohmann-json key and leave this one as it was.
    f.Add<&FacadeShape::initializeCoreAutomatically>("initializeCoreAutomatically");
    f.Add<&FacadeShape::remoteConfigHandlerTypeName>("remoteConfigHandlerTypeName");
    f.Add<&FacadeShape::waitForRemoteConfig>("waitForRemoteConfig");
    f.Add<&FacadeShape::servicesConfig>("servicesConfig");
    f.Add<&FacadeShape::ignoredInitializationFailureTypes>("ignoredInitializationFailureTypes");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FacadeShape, initializeCoreAutomatically, remoteConfigHandlerTypeName,
                                                waitForRemoteConfig, servicesConfig, ignoredInitializationFailureTypes)

struct FilterShape {
  std::string outputType;
  int typeFilter = 0;
  bool autogenerateCategories = false;
  static void DescribeFields(framework::FieldList<FilterShape>& f) {
    f.Add<&FilterShape::outputType>("outputType");
    f.Add<&FilterShape::typeFilter>("typeFilter");
    f.Add<&FilterShape::autogenerateCategories>("autogenerateCategories");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FilterShape, outputType, typeFilter, autogenerateCategories)

struct CategoryShape {
  // LargeTyped fills this struct by position from a braced list, so the four members have to keep
  // their order: a text, 7, an unsigned number and false land in category, logTypeFilter,
  // minimumPriority and readOnlyCategory.
  std::string category;
  int logTypeFilter = 7;
  unsigned minimumPriority = 0;
  bool readOnlyCategory = false;
  static void DescribeFields(framework::FieldList<CategoryShape>& f) {
    f.Add<&CategoryShape::category>("category");
    f.Add<&CategoryShape::logTypeFilter>("logTypeFilter");
    f.Add<&CategoryShape::minimumPriority>("minimumPriority");
    f.Add<&CategoryShape::readOnlyCategory>("readOnlyCategory");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CategoryShape, category, logTypeFilter, minimumPriority, readOnlyCategory)

struct GroupShape {
  bool disableNameChanges = false;
  bool disableCategoriesChanges = false;
  std::string name;
  std::vector<CategoryShape> categories;
  static void DescribeFields(framework::FieldList<GroupShape>& f) {
    f.Add<&GroupShape::disableNameChanges>("disableNameChanges");
    f.Add<&GroupShape::disableCategoriesChanges>("disableCategoriesChanges");
    f.Add<&GroupShape::name>("name");
    // A list of structs is added in the same way as a single value; the keys of its elements are
    // those named in CategoryShape.
    f.Add<&GroupShape::categories>("categories");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GroupShape, disableNameChanges, disableCategoriesChanges, name, categories)

struct LoggerShape {
  // The three filters share one shape, so only their keys tell them apart in the text.
  FilterShape releaseBuildFilterSettings, devBuildFilterSettings, editorFilterSettings;
  GroupShape predefinedCategories;
  std::vector<CategoryShape> customCategories;
  std::vector<GroupShape> groupedCategories;
  static void DescribeFields(framework::FieldList<LoggerShape>& f) {
    f.Add<&LoggerShape::releaseBuildFilterSettings>("releaseBuildFilterSettings");
    f.Add<&LoggerShape::devBuildFilterSettings>("devBuildFilterSettings");
    f.Add<&LoggerShape::editorFilterSettings>("editorFilterSettings");
    f.Add<&LoggerShape::predefinedCategories>("predefinedCategories");
    f.Add<&LoggerShape::customCategories>("customCategories");
    f.Add<&LoggerShape::groupedCategories>("groupedCategories");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoggerShape, releaseBuildFilterSettings, devBuildFilterSettings,
                                                editorFilterSettings, predefinedCategories, customCategories, groupedCategories)

struct ViewShape {
  int consentType = 0;
  std::string consentViewTypeName;
  bool askForConsentAutomatically = false;
  static void DescribeFields(framework::FieldList<ViewShape>& f) {
    f.Add<&ViewShape::consentType>("consentType");
    f.Add<&ViewShape::consentViewTypeName>("consentViewTypeName");
    f.Add<&ViewShape::askForConsentAutomatically>("askForConsentAutomatically");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ViewShape, consentType, consentViewTypeName, askForConsentAutomatically)

struct ConsentShape {
  std::vector<ViewShape> consentTypeViewConfigurations;
  std::string consentManagementViewTypeName;
  std::string consentStatusDataTypeName;
  bool maskAdvertisingIdentifierValueWhenNotRequired = true;
  static void DescribeFields(framework::FieldList<ConsentShape>& f) {
    f.Add<&ConsentShape::consentTypeViewConfigurations>("consentTypeViewConfigurations");
    f.Add<&ConsentShape::consentManagementViewTypeName>("consentManagementViewTypeName");
    f.Add<&ConsentShape::consentStatusDataTypeName>("consentStatusDataTypeName");
    f.Add<&ConsentShape::maskAdvertisingIdentifierValueWhenNotRequired>("maskAdvertisingIdentifierValueWhenNotRequired");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ConsentShape, consentTypeViewConfigurations, consentManagementViewTypeName,
                                                consentStatusDataTypeName, maskAdvertisingIdentifierValueWhenNotRequired)

struct ConfigShape {
  // These are the nodes at the root of the configuration. MakeLargeDocument puts numbered keys in
  // their place, so its text no longer fits this shape and serves only the untyped benchmarks; the
  // typed ones use a list of ConfigShape from LargeTyped.
  FacadeShape servicesFacade;
  LoggerShape logger;
  ConsentShape consent;
  static void DescribeFields(framework::FieldList<ConfigShape>& f) {
    f.Add<&ConfigShape::servicesFacade>("servicesFacade");
    f.Add<&ConfigShape::logger>("logger");
    f.Add<&ConfigShape::consent>("consent");
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ConfigShape, servicesFacade, logger, consent)

std::string ReadShippedConfig() {
  const auto path = std::filesystem::path(OVERTAKE_BENCH_CONTENT_DIR) / "resources/Core/config.json";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped configuration's nodes repeated under numbered keys, with their lists grown,
// until the text reaches about 1 MB.
std::string MakeLargeDocument(const std::string& config) {
  // Throws when the text is not valid JSON, for example when the file could not be read and the
  // text is empty.
  const nlohmann::json base = nlohmann::json::parse(config);
  nlohmann::json document = nlohmann::json::object();
  std::size_t copy = 0;
  // The limit is 1,048,576 bytes, measured on the compact form. The text returned at the end is
  // indented and so comes out longer than what is measured here.
  while (document.dump().size() < (1u << 20)) {
    for (const auto& [key, node] : base.items()) {
      nlohmann::json grown = node;
      if (grown.contains("consentTypeViewConfigurations")) {
        // The new entries are copied from node, the untouched original, and not from the list that
        // is growing. A list of one view becomes nine. The original needs at least one entry, as
        // element 0 is read without a check.
        for (int i = 0; i < 8; ++i) grown["consentTypeViewConfigurations"].push_back(node["consentTypeViewConfigurations"][0]);
      }
      if (grown.contains("customCategories")) {
        // The number goes into both the name and the priority, so the eight added categories
        // differ from one another.
        for (int i = 0; i < 8; ++i) {
          grown["customCategories"].push_back(
              {{"category", "Orvantis.Assets.AssetsService." + std::to_string(i)}, {"logTypeFilter", 7},
               {"minimumPriority", i}, {"readOnlyCategory", false}});
        }
      }
      // The number keeps a later copy from overwriting an earlier one: a node "logger" is stored
      // as "logger_0", then "logger_1" and so on.
      document[key + "_" + std::to_string(copy)] = std::move(grown);
    }
    // Raised after a whole pass over the root nodes, so the nodes of one pass share a number.
    ++copy;
    if (copy % 16 == 0 && document.dump().size() >= (1u << 20)) break;
  }
  // Indented with one tab per level, so the parsers also have whitespace to skip.
  return document.dump(1, '\t');
}

const std::string& Config() {
  // Read on the first call and kept. The benchmark library may call a benchmark function several
  // times while it settles the iteration count, and the file is not read again for those calls.
  static const std::string text = ReadShippedConfig();
  return text;
}

const std::string& Large() {
  // Built only when a benchmark first asks for it, so a run limited to the small configuration
  // does not pay for the large text.
  static const std::string text = MakeLargeDocument(Config());
  return text;
}

void ParseFramework(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // The tree is destroyed at the end of each pass, so the time covers freeing it as well as
    // building it. The nlohmann-json counterpart is timed in the same way.
    auto tree = framework::Json::GetPropertyTreeFromJson(text);
    benchmark::DoNotOptimize(tree);
  }
  // Every pass reads the whole text, so the total is passes times length: 100 passes over
  // 1,000,000 bytes count as 100,000,000. The library turns this into a rate.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ParseNlohmann(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteFramework(benchmark::State& state, const std::string& text) {
  // Parsed once, outside the loop, so that only writing is timed. The loop dereferences the result
  // each time and relies on the parse having succeeded.
  const auto tree = framework::Json::GetPropertyTreeFromJson(text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = framework::Json::GetJsonFromPropertyTree(*tree);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  // Counts the bytes written, not the length of the input, because the output need not be laid out
  // like the text that was read.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void WriteNlohmann(benchmark::State& state, const std::string& text) {
  const auto json = nlohmann::json::parse(text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Without arguments dump writes the compact form, so the indentation of the large input does
    // not come back in the output.
    std::string out = json.dump();
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// A list of configurations of about 1 MB, each with grown category and view lists.
const std::string& LargeTyped() {
  static const std::string text = [] {
    auto config = framework::Json::DeserializeFromString<ConfigShape>(Config());
    // Starts from the real configuration and enlarges it in typed form, so the result can be read
    // back as a vector of ConfigShape.
    for (int i = 0; i < 8; ++i) {
      // Adding to 0u makes the third value unsigned. A plain int variable in this braced list
      // would be a narrowing conversion to minimumPriority and would not compile.
      config.logger.customCategories.push_back({"Orvantis.Assets.AssetsService." + std::to_string(i), 7, 0u + i, false});
      // Appends copies of the first view, so the configuration has to come with at least one;
      // front on an empty vector is undefined. Passing an element of the same vector is allowed,
      // as push_back copes with the storage moving.
      config.consent.consentTypeViewConfigurations.push_back(config.consent.consentTypeViewConfigurations.front());
    }
    std::vector<ConfigShape> list;
    std::string written;
    // Each pass adds 32 configurations and writes the whole list anew, so the length is a multiple
    // of 32. If one took 10,000 bytes, the passes would give about 320,000, 640,000, 960,000 and
    // 1,280,000, stopping at 128 configurations.
    while (written.size() < (1u << 20)) {
      for (int i = 0; i < 32; ++i) list.push_back(config);
      written = framework::Json::SerializeToString(list);
    }
    return written;
  }();
  return text;
}

template <typename T>
void ReadTypedFramework(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // Goes from text to a finished T in one call; destroying the value is part of the timed pass.
    T value = framework::Json::DeserializeFromString<T>(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <typename T>
void ReadTypedNlohmann(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // Takes two steps, text to a json tree and tree to T, and both are timed, since the pair
    // together does what the framework's single call does.
    T value = nlohmann::json::parse(text).get<T>();
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <typename T>
void WriteTypedFramework(benchmark::State& state, const std::string& text) {
  // Decoded ahead of the loop, so no reading is counted in the write time.
  const T value = framework::Json::DeserializeFromString<T>(text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = framework::Json::SerializeToString(value);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

template <typename T>
void WriteTypedNlohmann(benchmark::State& state, const std::string& text) {
  // Uses the framework's reader here too, so both writers start from the same value and any
  // difference between the readers stays out of the result.
  const T value = framework::Json::DeserializeFromString<T>(text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Builds a json tree from the value and then prints it. Both steps belong inside the loop, as
    // the framework's writer also starts from the typed value.
    std::string out = nlohmann::json(value).dump();
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Wrappers like this one fix the type and the text, because BENCHMARK registers a function that
// takes only the state. The text is obtained as an argument, before the timed loop starts, so the
// first call's loading or building is not measured.
void BM_JsonReadTypedConfig_Framework(benchmark::State& state) { ReadTypedFramework<ConfigShape>(state, Config()); }
void BM_JsonReadTypedConfig_Nlohmann(benchmark::State& state) { ReadTypedNlohmann<ConfigShape>(state, Config()); }
void BM_JsonWriteTypedConfig_Framework(benchmark::State& state) { WriteTypedFramework<ConfigShape>(state, Config()); }
void BM_JsonWriteTypedConfig_Nlohmann(benchmark::State& state) { WriteTypedNlohmann<ConfigShape>(state, Config()); }
void BM_JsonReadTyped1MB_Framework(benchmark::State& state) { ReadTypedFramework<std::vector<ConfigShape>>(state, LargeTyped()); }
void BM_JsonReadTyped1MB_Nlohmann(benchmark::State& state) { ReadTypedNlohmann<std::vector<ConfigShape>>(state, LargeTyped()); }
void BM_JsonWriteTyped1MB_Framework(benchmark::State& state) { WriteTypedFramework<std::vector<ConfigShape>>(state, LargeTyped()); }
void BM_JsonWriteTyped1MB_Nlohmann(benchmark::State& state) { WriteTypedNlohmann<std::vector<ConfigShape>>(state, LargeTyped()); }

// Benchmarks run in the order of registration, which puts the two libraries' results for the same
// task next to each other in the report.
BENCHMARK(BM_JsonReadTypedConfig_Framework);
BENCHMARK(BM_JsonReadTypedConfig_Nlohmann);
BENCHMARK(BM_JsonWriteTypedConfig_Framework);
BENCHMARK(BM_JsonWriteTypedConfig_Nlohmann);
BENCHMARK(BM_JsonReadTyped1MB_Framework);
BENCHMARK(BM_JsonReadTyped1MB_Nlohmann);
BENCHMARK(BM_JsonWriteTyped1MB_Framework);
BENCHMARK(BM_JsonWriteTyped1MB_Nlohmann);

// From here on the work is untyped: text to a generic tree and back, with no DescribeFields or
// macro conversion involved. Comparing these with the typed runs shows what the step to structs
// costs.
void BM_JsonParseConfig_Framework(benchmark::State& state) { ParseFramework(state, Config()); }
void BM_JsonParseConfig_Nlohmann(benchmark::State& state) { ParseNlohmann(state, Config()); }
void BM_JsonWriteConfig_Framework(benchmark::State& state) { WriteFramework(state, Config()); }
void BM_JsonWriteConfig_Nlohmann(benchmark::State& state) { WriteNlohmann(state, Config()); }
// Large has numbered root keys while LargeTyped is a list of configurations, so the two 1 MB
// groups work on different texts; compare them by rate, not by time per pass.
void BM_JsonParse1MB_Framework(benchmark::State& state) { ParseFramework(state, Large()); }
void BM_JsonParse1MB_Nlohmann(benchmark::State& state) { ParseNlohmann(state, Large()); }
void BM_JsonWrite1MB_Framework(benchmark::State& state) { WriteFramework(state, Large()); }
void BM_JsonWrite1MB_Nlohmann(benchmark::State& state) { WriteNlohmann(state, Large()); }

BENCHMARK(BM_JsonParseConfig_Framework);
BENCHMARK(BM_JsonParseConfig_Nlohmann);
BENCHMARK(BM_JsonWriteConfig_Framework);
BENCHMARK(BM_JsonWriteConfig_Nlohmann);
BENCHMARK(BM_JsonParse1MB_Framework);
BENCHMARK(BM_JsonParse1MB_Nlohmann);
BENCHMARK(BM_JsonWrite1MB_Framework);
BENCHMARK(BM_JsonWrite1MB_Nlohmann);

}  // namespace
