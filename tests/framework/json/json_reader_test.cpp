/*
 * Tests JSON reading from malformed text up to typed objects, and the way back to text. The same
 * text can be parsed into a PropertyTree, whose leaves keep their source spelling, or read into a
 * struct through the names listed in its DescribeFields. The structs here are targets whose
 * defaults differ from the test data, so a field that was not filled shows up. Fields that point
 * to an interface also need the type names registered by the fixture, because the document picks
 * the concrete type by name. In the round trips nlohmann::json serves as an independent judge of
 * the written text.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "src/framework/json/json.hpp"

namespace framework {
namespace {

enum class Mode { Off = 0, On = 1, Auto = 2 };
// The unnamed parameter only selects the overload for Mode. The table links each value to the name
// used in JSON, both for values and for map keys.
constexpr auto EnumEntries(Mode) {
  return std::array{EnumEntry<Mode>{Mode::Off, "Off"}, EnumEntry<Mode>{Mode::On, "On"}, EnumEntry<Mode>{Mode::Auto, "Auto"}};
}

struct Inner {
  int x = 0;
  std::vector<std::string> tags;
  // Each entry ties a member pointer to its JSON name. The name is a separate string, so renaming
  // the member does not change the document format.
  static void DescribeFields(FieldList<Inner>& f) {
    f.Add<&Inner::x>("x");
    f.Add<&Inner::tags>("tags");
  }
};

// Covers the kinds of field the reader converts. Starting values such as -1 and "initial" do not
// occur in the documents read below, so a leftover default cannot pass for a value that was read.
struct Settings {
  int count = -1;
  float ratio = -1;
  double precise = -1;
  bool enabled = false;
  unsigned big = 0;
  Mode mode = Mode::Off;
  Mode modeByNumber = Mode::Off;
  std::string name = "initial";
  // Starts out filled, so a JSON null has to clear it actively to pass the test.
  std::optional<std::string> maybe = "initial";
  // No document here names this member, which shows that absent members keep their defaults.
  std::string untouched = "keep";
  int aliased = 0;
  Inner inner;
  std::vector<Inner> inners;
  std::map<std::string, int> table;
  std::map<Mode, float> byMode;
  std::vector<std::vector<int>> grid;

  static void DescribeFields(FieldList<Settings>& f) {
    f.Add<&Settings::count>("count");
    f.Add<&Settings::ratio>("ratio");
    f.Add<&Settings::precise>("precise");
    f.Add<&Settings::enabled>("enabled");
    f.Add<&Settings::big>("big");
    f.Add<&Settings::mode>("mode");
    f.Add<&Settings::modeByNumber>("modeByNumber");
    f.Add<&Settings::name>("name");
    f.Add<&Settings::maybe>("maybe");
    f.Add<&Settings::untouched>("untouched");
    // The alias is a second name accepted when reading: "count2": 9 ends up in aliased and leaves
    // count alone.
    f.Add<&Settings::aliased>("aliased").Alias("count2");
    f.Add<&Settings::inner>("inner");
    f.Add<&Settings::inners>("inners");
    f.Add<&Settings::table>("table");
    f.Add<&Settings::byMode>("byMode");
    f.Add<&Settings::grid>("grid");
  }
};

// The virtual destructor makes the type polymorphic. The dynamic_cast checks below depend on that,
// and so does deleting a Dog through a unique_ptr<IAnimal>.
struct IAnimal {
  virtual ~IAnimal() = default;
};
struct Dog : IAnimal {
  std::string bark = "woof";
  static void DescribeFields(FieldList<Dog>& f) { f.Add<&Dog::bark>("bark"); }
};
// Deliberately not derived from IAnimal. It is registered all the same, so the tests can tell an
// unknown name from a known type that does not fit the field.
struct Rock {
  int weight = 1;
  static void DescribeFields(FieldList<Rock>& f) { f.Add<&Rock::weight>("weight"); }
};
// Holds one shared and one unique pointer so that polymorphic reading is exercised for both kinds
// of ownership.
struct Kennel {
  std::shared_ptr<IAnimal> animal;
  std::unique_ptr<IAnimal> owned;
  static void DescribeFields(FieldList<Kennel>& f) {
    f.Add<&Kennel::animal>("animal");
    f.Add<&Kennel::owned>("owned");
  }
};

class JsonAnimals : public ::testing::Test {
 protected:
  JsonAnimals() {
    registration_.RegisterInterface<IAnimal>("Tests.IAnimal");
    // Base<IAnimal>() is what lets a Dog fill an IAnimal field. The former name is still accepted
    // when reading, while writing uses the current one.
    registration_.Register<Dog>("Tests.Dog").Base<IAnimal>().FormerlyKnownAs("Tests.OldDog");
    registration_.Register<Rock>("Tests.Rock");
  }
  // Kept as a member so that the registration object lives for the whole test body.
  ScopedTypeRegistration registration_;
};

TEST(JsonParser, BuildsTheTreeWithKindsAndLayout) {
  auto tree = Json::GetPropertyTreeFromJson(
      R"( { "s": "text", "n": -1.5e3, "b": true, "z": null, "a": [1, "two", {"k": false}], "o": {} } )");
  ASSERT_NE(tree, nullptr);
  const JsonProperty* s = tree->GetProperty("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Value(), "text");
  EXPECT_EQ(s->ObjectType(), JsonObjectType::String);
  EXPECT_TRUE(s->EnquoteValue());
  // A number keeps its source spelling in the tree; it is not turned into -1500.
  EXPECT_EQ(tree->GetProperty("n")->Value(), "-1.5e3");
  EXPECT_EQ(tree->GetProperty("n")->ObjectType(), JsonObjectType::Number);
  EXPECT_EQ(tree->GetProperty("b")->ObjectType(), JsonObjectType::Boolean);
  EXPECT_EQ(tree->GetProperty("z")->Value(), "null");
  // The leaf's text is "null" either way, so IsNull() is what separates the literal from a string
  // with the same letters.
  EXPECT_TRUE(tree->GetProperty("z")->IsNull());
  const PropertyTree* array = tree->GetPropertyTree("a");
  ASSERT_NE(array, nullptr);
  // An array is a tree whose children are keyed by their index. "1" is thus the second element,
  // and "2/k" steps into the object at index 2.
  EXPECT_TRUE(array->HasSequentialLayout());
  EXPECT_EQ(array->GetProperty("1")->Value(), "two");
  EXPECT_EQ(array->GetProperty("2/k")->Value(), "false");
  // An empty object must still exist as a subtree rather than vanish.
  EXPECT_TRUE(tree->ContainsPropertyTreeKey("o"));
}

TEST(JsonParser, UnescapesAllEscapesIncludingSlashAndSurrogatePairs) {
  struct Row {
    const char* name;
    const char* json;
    // A std::string rather than a C string, because the NUL row needs its three characters counted
    // explicitly.
    std::string expected;
  };
  // A surrogate pair is combined into one character: d83d contributes 0x3D << 10 = 0xF400 and de00
  // contributes 0x200, which on top of 0x10000 gives U+1F600. A half without its partner becomes
  // U+FFFD, the bytes EF BF BD, and the x following it is kept.
  const Row rows[] = {
      {"short escapes", R"(["\"\\\b\f\n\r\t"])", "\"\\\b\f\n\r\t"},
      {"escaped slash", R"(["http:\/\/host\/path"])", "http://host/path"},
      {"unicode escape", R"(["\u00e9\u6F22"])", "é漢"},
      {"nul escape", R"(["a\u0000b"])", std::string("a\0b", 3)},
      {"surrogate pair", R"(["\ud83d\ude00"])", "😀"},
      {"lone high surrogate", R"(["\ud83dx"])", "\xEF\xBF\xBDx"},
      {"lone low surrogate", R"(["\ude00"])", "\xEF\xBF\xBD"},
      {"raw UTF-8", "[\"é😀\"]", "é😀"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto tree = Json::GetPropertyTreeFromJson(row.json);
    EXPECT_EQ(tree->GetProperty("0")->Value(), row.expected);
  }
}

TEST(JsonParser, ReportsMalformedTextWithAClearError) {
  struct Row {
    const char* name;
    const char* json;
    const char* message;  // start of the expected message
  };
  // The first quoted number is a zero-based offset. In {:1} the colon sits at 1, and in [1,] the
  // closing bracket sits at 3. When the text ends too early the offset equals its length, so
  // {"a":1 reports 6. Bad escapes have messages without an offset.
  const Row rows[] = {
      {"colon without key", R"({:1})", "JSON error at '1' '{:': Read a ':' character, but there is no key before it."},
      {"stray character", R"({"a" 1})", "JSON error at '5' '{\"a\" 1': Read a '1' character, but because currently not parsing neither key, nor value"},
      {"quote inside bare value", R"({"a":tr"ue})", "JSON error at '7' '{\"a\":tr\"': Read a '\"' character, but currently parsing unenquoted value"},
      {"bad escape", R"(["\q"])", "The incoming character 'q' (113) is not a valid escaped character!"},
      {"bad unicode", R"(["\u12G4"])", "The incoming unicode sequence '0x12G4' can not be parsed to an integer!"},
      {"unterminated text", R"({"a":"b)", "JSON error at '7'"},
      {"unterminated object", R"({"a":1)", "JSON error at '6'"},
      {"missing value", R"({"a":})", "JSON error at '5'"},
      {"trailing comma", R"([1,])", "JSON error at '3'"},
      {"trailing text", R"({} x)", "JSON error at '3'"},
      {"top-level scalar", R"(42)", "JSON error at '0'"},
      {"empty text", "", "JSON error at '0'"},
      {"mismatched bracket", R"({"a":[1}})", "JSON error at '7'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      Json::GetPropertyTreeFromJson(row.json);
      // Reached only if the parser accepted the text. An exception of another type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const InvalidJsonFormatException& error) {
      // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
      // the message is left open.
      EXPECT_EQ(std::string(error.what()).rfind(row.message, 0), 0u) << error.what();
    }
  }
}

TEST(JsonParser, RefusesNestingDeeperThanItCanHold) {
  // The brackets balance, so depth is the only reason to refuse this text. The parser has to throw
  // instead of running out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(Json::GetPropertyTreeFromJson(deep), InvalidJsonFormatException);
}

TEST(JsonParser, KeepsAnUnquotedWordAsTextWithAWarning) {
  // Has to exist before the parse, or the warning would be logged with nothing capturing it.
  engine::LogCapture capture;
  auto tree = Json::GetPropertyTreeFromJson(R"({"a": hello, "b": 01, "c": NaN})");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "The value hello is not a proper unescaped value in JSON. This will throw exceptions in future updates"));
  // None of the three words is a JSON literal: 01 has a leading zero and NaN does not exist in
  // JSON. Here the type falls back to String, and that is why the word is quoted when written.
  EXPECT_EQ(tree->GetProperty("a")->ObjectType(), JsonObjectType::String);
  // Written back quoted, so the output stays valid JSON.
  const std::string written = Json::GetJsonFromPropertyTree(*tree);
  EXPECT_EQ(written, R"({"a":"hello","b":"01","c":"NaN"})");
  EXPECT_TRUE(nlohmann::json::accept(written));
}

TEST(JsonParser, ALaterRepeatedMemberWins) {
  // The second "a" is an object while the first is a leaf, so replacing it must also work across
  // kinds. The leaf is gone afterwards, and the size of 2 counts "b" and the new subtree.
  auto tree = Json::GetPropertyTreeFromJson(R"({"a": 1, "b": 2, "a": {"x": 3}})");
  EXPECT_EQ(tree->GetProperty("a"), nullptr);
  EXPECT_EQ(tree->GetProperty("a/x")->Value(), "3");
  EXPECT_EQ(tree->Size(), 2u);
}

TEST(JsonRoundTrip, TreesKeepArraysInOrderAndStayValid) {
  struct Row {
    const char* json;
    const char* written;  // leaves are written before subtrees inside objects
  };
  const Row rows[] = {
      {R"([1,{"a":2},3])", R"([1,{"a":2},3])"},
      {R"({"o":{"k":1},"v":"x"})", R"({"v":"x","o":{"k":1}})"},
      {R"([[],[[]],{}])", R"([[],[[]],{}])"},
      {R"({"s":"a\/b\u0001\"","n":-0.5E-3,"t":true,"f":false,"z":null})", R"({"s":"a/b\u0001\"","n":-0.5E-3,"t":true,"f":false,"z":null})"},
      {R"({"deep":[{"a":[1,[2,{"b":null}]]}]})", R"({"deep":[{"a":[1,[2,{"b":null}]]}]})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    auto tree = Json::GetPropertyTreeFromJson(row.json);
    const std::string written = Json::GetJsonFromPropertyTree(*tree);
    EXPECT_EQ(written, row.written);
    EXPECT_TRUE(nlohmann::json::accept(written));
    // nlohmann compares objects without regard to member order, so the row whose leaf moves ahead
    // of its subtree still matches. Array order does count.
    EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(row.json));
  }
}

TEST(JsonRoundTrip, CodeMadeLeavesAreWrittenAsValidText) {
  PropertyTree tree;
  // Asking for a missing path with a default creates it, including the two subtrees on the way;
  // the written text below shows all three levels.
  tree.GetProperty("servicesFacade/servicesConfig/dataServiceType", "");
  // The declared type is not taken on faith when writing. Text that is no valid number or boolean
  // is quoted, so a wrong label cannot break the document.
  tree.AddProperty("raw", "not a number", JsonObjectType::Number);
  tree.AddProperty("flag", "yes", JsonObjectType::Boolean);
  const std::string written = Json::GetJsonFromPropertyTree(tree);
  EXPECT_EQ(written, R"({"raw":"not a number","flag":"yes","servicesFacade":{"servicesConfig":{"dataServiceType":""}}})");
  EXPECT_TRUE(nlohmann::json::accept(written));
}

TEST(JsonReader, FillsFieldsByNameThenAlias) {
  // Mixes exact and converted forms: a quoted "7" for an int, "TRUE" in capitals for a bool, an
  // enum by name and by number, and an unknown member that is skipped. 4294967295 fits unsigned
  // but not int.
  const auto settings = Json::DeserializeFromString<Settings>(R"({
    "count": "7", "ratio": 0.25, "precise": 1e-300, "enabled": "TRUE", "big": 4294967295,
    "mode": "Auto", "modeByNumber": 1, "name": null, "maybe": null, "unknown": {"x": 1},
    "count2": 9, "inner": {"x": 3, "tags": ["a", "b"]},
    "inners": [{"x": 1}, {"x": 2}], "table": {"one": 1, "two": 2}, "byMode": {"On": 1.5, "2": 2.5},
    "grid": [[1], [2, 3]]
  })");
  EXPECT_EQ(settings.count, 7);
  EXPECT_FLOAT_EQ(settings.ratio, 0.25f);
  // 1e-300 is far below the range of float, so this fails if the value passes through one.
  EXPECT_DOUBLE_EQ(settings.precise, 1e-300);
  EXPECT_TRUE(settings.enabled);
  EXPECT_EQ(settings.big, 4294967295u);
  EXPECT_EQ(settings.mode, Mode::Auto);
  EXPECT_EQ(settings.modeByNumber, Mode::On);
  // A null makes a plain string empty, whereas an optional loses its value.
  EXPECT_EQ(settings.name, "");
  EXPECT_FALSE(settings.maybe.has_value());
  EXPECT_EQ(settings.untouched, "keep");
  EXPECT_EQ(settings.aliased, 9);
  EXPECT_EQ(settings.inner.x, 3);
  EXPECT_EQ(settings.inner.tags, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(settings.inners.size(), 2u);
  EXPECT_EQ(settings.inners[1].x, 2);
  EXPECT_EQ(settings.table.at("two"), 2);
  EXPECT_FLOAT_EQ(settings.byMode.at(Mode::On), 1.5f);
  // The key "2" is no enum name, so it is read as the number 2, which is Auto. "On" was matched by
  // name.
  EXPECT_FLOAT_EQ(settings.byMode.at(Mode::Auto), 2.5f);
  EXPECT_EQ(settings.grid, (std::vector<std::vector<int>>{{1}, {2, 3}}));
}

TEST(JsonReader, TheTextNullIsTextAndTheLiteralNullIsNull) {
  // The quotes decide: the string "null" is ordinary text and fills the optional, while the bare
  // literal empties it.
  const auto fromText = Json::DeserializeFromString<Settings>(R"({"maybe": "null"})");
  EXPECT_EQ(fromText.maybe, std::optional<std::string>("null"));
  const auto fromLiteral = Json::DeserializeFromString<Settings>(R"({"maybe": null})");
  EXPECT_FALSE(fromLiteral.maybe.has_value());
}

TEST(JsonReader, RejectsValuesThatDoNotFitTheirField) {
  struct Row {
    const char* name;
    const char* json;
  };
  // 3000000000 is above the int maximum of 2147483647, and -1 must not wrap round to a large
  // unsigned value. Both are refused rather than truncated.
  const Row rows[] = {
      {"word for an int", R"({"count": "seven"})"},
      {"fraction for an int", R"({"count": 3.5})"},
      {"out of range", R"({"count": 3000000000})"},
      {"negative unsigned", R"({"big": -1})"},
      {"bad boolean", R"({"enabled": "yes"})"},
      {"unknown member name", R"({"mode": "Sideways"})"},
      {"object for a number", R"({"count": {"a": 1}})"},
      {"number for a list", R"({"inners": 5})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_THROW(Json::DeserializeFromString<Settings>(row.json), FormatException);
  }
  // Integral values written with a fraction or exponent are accepted for integers.
  EXPECT_EQ(Json::DeserializeFromString<Settings>(R"({"count": 3.0})").count, 3);
  // The value counts, not the spelling: 1e3 is exactly 1000 and therefore fits, unlike the 3.5 in
  // the table.
  EXPECT_EQ(Json::DeserializeFromString<Settings>(R"({"count": 1e3})").count, 1000);
}

TEST_F(JsonAnimals, InstanceTypeMayOnlyNameARegisteredDerivedType) {
  // The first pointer uses the current type name and the second the former one; both must produce
  // a real Dog, which the casts confirm.
  const auto kennel = Json::DeserializeFromString<Kennel>(
      R"({"animal": {"core_InstanceType": "Tests.Dog", "bark": "grr"}, "owned": {"core_InstanceType": "Tests.OldDog"}})");
  ASSERT_NE(kennel.animal, nullptr);
  auto* dog = dynamic_cast<Dog*>(kennel.animal.get());
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(dog->bark, "grr");
  ASSERT_NE(dynamic_cast<Dog*>(kennel.owned.get()), nullptr);

  struct Row {
    const char* name;
    const char* json;
  };
  // Each row is refused for its own reason: the name is unknown, the type does not derive from the
  // interface, the interface cannot be created, or nothing says which type to create.
  const Row rows[] = {
      {"unregistered type", R"({"animal": {"core_InstanceType": "System.Diagnostics.Process"}})"},
      {"registered but unrelated", R"({"animal": {"core_InstanceType": "Tests.Rock"}})"},
      {"the interface itself", R"({"animal": {"core_InstanceType": "Tests.IAnimal"}})"},
      {"no type for an interface", R"({"animal": {"bark": "grr"}})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_THROW(Json::DeserializeFromString<Kennel>(row.json), TypeLoadException);
  }
  // A value of a fixed type cannot be switched to another type.
  EXPECT_THROW(Json::DeserializeFromString<Rock>(R"({"core_InstanceType": "Tests.Dog"})"), TypeLoadException);
}

TEST_F(JsonAnimals, RoundTripsThroughTheTypeMember) {
  Kennel kennel;
  auto dog = std::make_shared<Dog>();
  dog->bark = "yip";
  kennel.animal = dog;
  const std::string written = Json::SerializeToString(kennel);
  // The type member comes before the object's own fields, and the empty pointer is written as
  // null, which reads back as an empty pointer.
  EXPECT_EQ(written, R"({"animal":{"core_InstanceType":"Tests.Dog","bark":"yip"},"owned":null})");
  const auto back = Json::DeserializeFromString<Kennel>(written);
  ASSERT_NE(dynamic_cast<Dog*>(back.animal.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Dog*>(back.animal.get())->bark, "yip");
  EXPECT_EQ(back.owned, nullptr);

  const TypeInfo* type = TypeRegistry::Instance().Find("Tests.IAnimal");
  auto tree = Json::GetPropertyTreeFromJson(R"({"core_InstanceType": "Tests.Dog", "bark": "a"})");
  // Here the target type is known only at run time, so the result comes back as a
  // shared_ptr<void>.
  std::shared_ptr<void> erased = Json::DeserializeFromPropertyTree(tree.get(), type);
  ASSERT_NE(erased, nullptr);
  // The erased pointer is cast to IAnimal first, the type that was asked for, since dynamic_cast
  // cannot start from void*. From there it can find the Dog.
  EXPECT_EQ(dynamic_cast<Dog*>(static_cast<IAnimal*>(erased.get()))->bark, "a");
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

// Mode from the top of the file is usable here because an unnamed namespace reopened in the same
// file is the same namespace.
struct Sample {
  std::string text;
  double number = 0;
  float single = 0;
  long long big = 0;
  bool flag = false;
  Mode mode = Mode::Off;
  std::vector<std::string> list;
  std::map<std::string, std::vector<int>> table;
  std::optional<std::string> maybe;
  static void DescribeFields(FieldList<Sample>& f) {
    f.Add<&Sample::text>("text");
    f.Add<&Sample::number>("number");
    f.Add<&Sample::single>("single");
    f.Add<&Sample::big>("big");
    f.Add<&Sample::flag>("flag");
    // Writes the name of the mode instead of its number, so the round trip covers reading an enum
    // by name.
    f.Add<&Sample::mode>("mode").AsString();
    f.Add<&Sample::list>("list");
    f.Add<&Sample::table>("table");
    f.Add<&Sample::maybe>("maybe");
  }
};

TEST(JsonRoundTrip, ObjectsSurviveWriteThenRead) {
  struct Row {
    const char* name;
    Sample sample;
  };
  // The optional takes three states that are easy to confuse: empty text, no value, and the text
  // "null". The lowest long long is spelled as a subtraction because 9223372036854775808 does not
  // fit the type as a positive literal.
  const Row rows[] = {
      {"defaults", Sample{}},
      {"escapes and unicode", Sample{"tab\t quote\" slash/ back\\ \x01 é 😀", 0, 0, 0, false, Mode::On, {"", "\n"}, {}, ""}},
      {"extremes", Sample{"x", -1.5e-300, 3.4028235e38f, -9223372036854775807LL - 1, true, Mode::Auto, {}, {}, std::nullopt}},
      {"nested containers", Sample{"", 1e15, 1e-5f, 42, false, Mode::Off, {"a", "b"}, {{"k", {1, 2}}, {"e", {}}}, "null"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string first = Json::SerializeToString(row.sample);
    // Stops at the first bad document, because the steps below would only fail again on the same
    // text.
    ASSERT_TRUE(nlohmann::json::accept(first)) << first;
    const Sample back = Json::DeserializeFromString<Sample>(first);
    EXPECT_EQ(back.text, row.sample.text);
    EXPECT_EQ(back.big, row.sample.big);
    EXPECT_EQ(back.mode, row.sample.mode);
    EXPECT_EQ(back.list, row.sample.list);
    EXPECT_EQ(back.table, row.sample.table);
    EXPECT_EQ(back.maybe, row.sample.maybe);
    // Floats are written with seven digits, so 3.4028235e38 comes back as 3.402823e38, slightly
    // lower. EXPECT_FLOAT_EQ accepts a difference of up to four representable steps.
    EXPECT_FLOAT_EQ(back.single, row.sample.single);
    // Doubles keep 15 significant digits, so a second round gives the same text.
    EXPECT_EQ(Json::SerializeToString(back), first);
    // Pretty output may differ in white space only, so the parsed values are compared and not the
    // texts.
    const std::string pretty = Json::SerializeToString(row.sample, true);
    EXPECT_EQ(nlohmann::json::parse(pretty), nlohmann::json::parse(first));
  }
}

TEST(JsonRoundTrip, MalformedDocumentsNeverCrashTheReader) {
  // Every prefix of a valid document is either read or refused with the parse error.
  const std::string document = Json::SerializeToString(Sample{"a\"b", 1.5, 2.5f, 3, true, Mode::On, {"x"}, {{"k", {1}}}, "m"});
  // The bound leaves out the complete document, so each prefix lacks at least the final closing
  // brace and must be refused. Length 0 covers empty text.
  for (std::size_t length = 0; length < document.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_THROW(Json::DeserializeFromString<Sample>(document.substr(0, length)), InvalidJsonFormatException);
  }
}

}  // namespace
}  // namespace framework
