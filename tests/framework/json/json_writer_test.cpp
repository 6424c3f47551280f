/*
 * Pins down the exact text the JSON writer produces for numbers, strings, containers, enums and
 * polymorphic pointers. Structs list their members in DescribeFields, and the writer follows that
 * description; most tests compare its output with a literal and many then ask nlohmann::json
 * whether it is valid. Type names appear in the output only for types registered first, which the
 * fixture or the test itself does. The last test builds chains deeper than the writer allows and
 * checks that they are cut off in a form the reader still accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "src/framework/json/json.hpp"

namespace framework {
namespace {

// Every text the writer produces must be valid JSON; nlohmann-json is the oracle.
void ExpectValidJson(const std::string& text) {
  // accept() reports bad syntax by returning false instead of throwing, so the offending text can
  // be printed with the failure.
  EXPECT_TRUE(nlohmann::json::accept(text)) << "not valid JSON: " << text;
}

// The gap in the values keeps number and position apart: Pear must be written as 3, although it is
// the second entry.
enum class Fruit { Apple = 0, Pear = 3 };
constexpr auto EnumEntries(Fruit) {
  return std::array{EnumEntry<Fruit>{Fruit::Apple, "Apple"}, EnumEntry<Fruit>{Fruit::Pear, "Pear"}};
}

struct BasePayload {
  int A = 1;
  std::string B = "b";
  static void DescribeFields(FieldList<BasePayload>& f) {
    f.Add<&BasePayload::A>("A");
    f.Add<&BasePayload::B>("B");
  }
};

struct DerivedPayload : BasePayload {
  float C = 0.1f;
  bool D = true;
  static void DescribeFields(FieldList<DerivedPayload>& f) {
    f.Add<&DerivedPayload::C>("C");
    f.Add<&DerivedPayload::D>("D");
    // Brings in the members of the base, which the derived list does not repeat. They are written
    // after C and D.
    f.Base<BasePayload>();
  }
};

// Abstract, so a field of this type can only hold one of the registered shapes, and the document
// has to say which.
struct IShape {
  virtual ~IShape() = default;
  virtual int Corners() const = 0;
};

struct Square : IShape {
  int side = 2;
  int Corners() const override { return 4; }
  static void DescribeFields(FieldList<Square>& f) { f.Add<&Square::side>("side"); }
};

struct Circle : IShape {
  float radius = 1.5f;
  int Corners() const override { return 0; }
  static void DescribeFields(FieldList<Circle>& f) { f.Add<&Circle::radius>("radius"); }
};

// Puts the interface both directly in a field and inside a list, since the type name is needed in
// either place.
struct Drawing {
  std::shared_ptr<IShape> shape;
  std::vector<std::shared_ptr<IShape>> shapes;
  static void DescribeFields(FieldList<Drawing>& f) {
    f.Add<&Drawing::shape>("shape");
    f.Add<&Drawing::shapes>("shapes");
  }
};

// One member for each kind of field, mostly at the edge of its range. The 64-bit limits have 19
// and 20 digits, more than a double can hold exactly, so a detour through floating point would
// change the expected text.
struct Everything {
  std::int8_t i8 = -8;
  std::uint8_t u8 = 200;
  std::int16_t i16 = -16000;
  std::uint16_t u16 = 65000;
  std::int32_t i32 = std::numeric_limits<std::int32_t>::min();
  std::uint32_t u32 = std::numeric_limits<std::uint32_t>::max();
  std::int64_t i64 = std::numeric_limits<std::int64_t>::min();
  std::uint64_t u64 = std::numeric_limits<std::uint64_t>::max();
  float single = 1234567.0f;
  double twice = 1.0 / 3.0;
  bool flag = false;
  // A comma is also the JSON separator, so it shows that a char is written as quoted text.
  char letter = ',';
  Fruit fruit = Fruit::Pear;
  Fruit fruitName = Fruit::Pear;
  std::string text = "q\"\\/\b\f\n\r\t\x01 é";
  std::optional<std::string> nothing;
  std::vector<int> numbers{3, 1, 2};
  std::vector<std::vector<int>> grid{{1, 2}, {}, {3}};
  // Listed as b then a on purpose: std::map sorts its keys, so the output starts with "a".
  std::map<std::string, int> byName{{"b", 2}, {"a", 1}};
  std::map<Fruit, bool> byFruit{{Fruit::Apple, true}};
  // JSON member names must be strings, so the key 7 is written as "7".
  std::map<int, std::string> byNumber{{7, "seven"}};
  DerivedPayload nested;
  std::vector<BasePayload> list;
  int renamed = 5;
  bool quotedFlag = true;
  int quotedNumber = 12;

  static void DescribeFields(FieldList<Everything>& f) {
    f.Add<&Everything::i8>("i8");
    f.Add<&Everything::u8>("u8");
    f.Add<&Everything::i16>("i16");
    f.Add<&Everything::u16>("u16");
    f.Add<&Everything::i32>("i32");
    f.Add<&Everything::u32>("u32");
    f.Add<&Everything::i64>("i64");
    f.Add<&Everything::u64>("u64");
    f.Add<&Everything::single>("single");
    f.Add<&Everything::twice>("twice");
    f.Add<&Everything::flag>("flag");
    f.Add<&Everything::letter>("letter");
    f.Add<&Everything::fruit>("fruit");
    f.Add<&Everything::fruitName>("fruitName").AsString();
    f.Add<&Everything::text>("text");
    f.Add<&Everything::nothing>("nothing");
    f.Add<&Everything::numbers>("numbers");
    f.Add<&Everything::grid>("grid");
    f.Add<&Everything::byName>("byName");
    f.Add<&Everything::byFruit>("byFruit");
    f.Add<&Everything::byNumber>("byNumber");
    f.Add<&Everything::nested>("nested");
    f.Add<&Everything::list>("list");
    // When writing, the alias takes the place of the name: the output has "alias":5 and no
    // "renamed".
    f.Add<&Everything::renamed>("renamed").Alias("alias");
    // AsString() puts the value in quotes, giving "true" here and "12" for the number below. On an
    // enum it selects the name instead of the number.
    f.Add<&Everything::quotedFlag>("quotedFlag").AsString();
    f.Add<&Everything::quotedNumber>("quotedNumber").AsString();
  }
};

class JsonShapes : public ::testing::Test {
 protected:
  JsonShapes() {
    registration_.RegisterInterface<IShape>("Tests.IShape");
    // Base<IShape>() records that the type may stand in for the interface, and the registered name
    // is what ends up in core_InstanceType.
    registration_.Register<Square>("Tests.Square").Base<IShape>();
    registration_.Register<Circle>("Tests.Circle").Base<IShape>();
  }
  ScopedTypeRegistration registration_;
};

TEST(JsonWriter, NumbersUseTheInvariantGeneralFormat) {
  struct Row {
    const char* name;
    // Holds finished text rather than the value, so that rows of float, double, int and bool fit
    // in one table.
    std::string written;
    const char* expected;
  };
  // The rows sit on both sides of the switch to exponent form: 0.0001 stays plain but 0.00001
  // becomes 1E-05, and 1234567 stays plain but 1e7 becomes 1E+07. Floats are rounded to 7
  // significant digits, so 3.14159274 gives 3.141593, and doubles to 15.
  const Row rows[] = {
      {"float 0.1", Json::SerializeToString(std::vector<float>{0.1f}), "[0.1]"},
      {"float 1E-05", Json::SerializeToString(std::vector<float>{0.00001f}), "[1E-05]"},
      {"float 0.0001", Json::SerializeToString(std::vector<float>{0.0001f}), "[0.0001]"},
      {"float 1E+07", Json::SerializeToString(std::vector<float>{1e7f}), "[1E+07]"},
      {"float seven digits", Json::SerializeToString(std::vector<float>{1234567.0f}), "[1234567]"},
      {"float rounds to 7 digits", Json::SerializeToString(std::vector<float>{3.14159274f}), "[3.141593]"},
      {"double 15 digits", Json::SerializeToString(std::vector<double>{1.0 / 3.0}), "[0.333333333333333]"},
      {"double 1E+15", Json::SerializeToString(std::vector<double>{1e15}), "[1E+15]"},
      {"negative zero", Json::SerializeToString(std::vector<double>{-0.0}), "[-0]"},
      {"integers", Json::SerializeToString(std::vector<int>{3, -3, 0}), "[3,-3,0]"},
      {"booleans", Json::SerializeToString(std::vector<bool>{true, false}), "[true,false]"},
      // JSON has no literal for these; they are written as null.
      {"not a number", Json::SerializeToString(std::vector<double>{std::nan("")}), "[null]"},
      {"infinity", Json::SerializeToString(std::vector<float>{-std::numeric_limits<float>::infinity()}), "[null]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.written, row.expected);
    ExpectValidJson(row.written);
  }
}

TEST(JsonWriter, EscapesTextAndKeepsItValid) {
  struct Row {
    const char* name;
    std::string input;
    const char* expected;
  };
  // Each bad byte is replaced separately, so the three bytes of an encoded surrogate give three
  // U+FFFD characters, and a lead byte at the end of the text gives one. The split literals keep
  // the letter b from being read as part of the hex escape before it.
  const Row rows[] = {
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"control character", std::string("\x01", 1), R"("\u0001")"},
      {"nul character", std::string("a\0b", 3), R"("a\u0000b")"},
      {"slash and non-ASCII unchanged", "a/b é 漢 😀", "\"a/b é 漢 😀\""},
      // Bytes that are not UTF-8 would make the document invalid; they become U+FFFD.
      {"invalid UTF-8", "a\xFF" "b\xC3", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""},
      {"UTF-16 surrogate encoded in UTF-8", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string written = Json::Enquote(row.input);
    EXPECT_EQ(written, row.expected);
    // The brackets turn the quoted string into a whole document with an array at its root.
    ExpectValidJson("[" + written + "]");
  }
}

TEST(JsonWriter, DerivedMembersComeBeforeInheritedOnes) {
  EXPECT_EQ(Json::SerializeToString(DerivedPayload{}), R"({"C":0.1,"D":true,"A":1,"B":"b"})");
}

TEST(JsonWriter, WritesEveryKindOfField) {
  const std::string written = Json::SerializeToString(Everything{});
  // An enum value is written as its number, yet as a map key it is written by name: compare
  // "fruit":3 with "byFruit":{"Apple":true}.
  EXPECT_EQ(written,
            R"({"i8":-8,"u8":200,"i16":-16000,"u16":65000,"i32":-2147483648,"u32":4294967295,)"
            R"("i64":-9223372036854775808,"u64":18446744073709551615,"single":1234567,"twice":0.333333333333333,)"
            R"("flag":false,"letter":",","fruit":3,"fruitName":"Pear","text":"q\"\\/\b\f\n\r\t\u0001 é",)"
            R"("nothing":null,"numbers":[3,1,2],"grid":[[1,2],[],[3]],"byName":{"a":1,"b":2},)"
            R"("byFruit":{"Apple":true},"byNumber":{"7":"seven"},"nested":{"C":0.1,"D":true,"A":1,"B":"b"},)"
            R"("list":[],"alias":5,"quotedFlag":"true","quotedNumber":"12"})");
  ExpectValidJson(written);
}

TEST(JsonWriter, PrettyPrintsWithTabs) {
  BasePayload payload;
  EXPECT_EQ(Json::SerializeToString(payload, true), "{\n\t\"A\": 1,\n\t\"B\": \"b\"\n}");
  struct Holder {
    std::vector<int> empty;
    std::vector<int> two{1, 2};
    static void DescribeFields(FieldList<Holder>& f) {
      f.Add<&Holder::empty>("empty");
      f.Add<&Holder::two>("two");
    }
  };
  const std::string pretty = Json::SerializeToString(Holder{}, true);
  // An empty array stays on one line, while a filled one puts each element on its own line, one
  // tab deeper than its name.
  EXPECT_EQ(pretty, "{\n\t\"empty\": [],\n\t\"two\": [\n\t\t1,\n\t\t2\n\t]\n}");
  ExpectValidJson(pretty);
}

TEST_F(JsonShapes, InterfaceFieldsCarryTheirTypeButTheTopLevelDoesNot) {
  Drawing drawing;
  drawing.shape = std::make_shared<Square>();
  // The null entry must keep its place in the list, so that the positions of the others do not
  // shift.
  drawing.shapes = {std::make_shared<Circle>(), nullptr};
  const std::string written = Json::SerializeToString(drawing);
  EXPECT_EQ(written,
            R"({"shape":{"core_InstanceType":"Tests.Square","side":2},)"
            R"("shapes":[{"core_InstanceType":"Tests.Circle","radius":1.5},null]})");
  ExpectValidJson(written);

  // The pointer is declared as IShape, yet the fields of the actual Square are written. Only the
  // type name is left out at the top level.
  std::shared_ptr<IShape> top = std::make_shared<Square>();
  EXPECT_EQ(Json::SerializeToString(top), R"({"side":2})");
}

struct Tagged {
  int v = 1;
  static void DescribeFields(FieldList<Tagged>& f) {
    f.Add<&Tagged::v>("v");
    // Tagged has no virtual functions and is held by value, so nothing about the field itself
    // calls for a type name; this request alone adds it.
    f.EncodeInstanceTypeToJson();
  }
};
struct HoldsTagged {
  Tagged tagged;
  static void DescribeFields(FieldList<HoldsTagged>& f) { f.Add<&HoldsTagged::tagged>("tagged"); }
};

TEST(JsonWriter, AClassThatAsksForItsTypeGetsItInsideOtherValues) {
  ScopedTypeRegistration registration;
  // The name written to core_InstanceType comes from this registration, so it has to precede the
  // first write.
  registration.Register<Tagged>("Tests.Tagged");
  EXPECT_EQ(Json::SerializeToString(HoldsTagged{}), R"({"tagged":{"core_InstanceType":"Tests.Tagged","v":1}})");
  EXPECT_EQ(Json::SerializeToString(Tagged{}), R"({"v":1})") << "never at the top level";
  // Reading accepts the type member on a field of fixed type when it names that same type.
  EXPECT_EQ(Json::DeserializeFromString<HoldsTagged>(R"({"tagged":{"core_InstanceType":"Tests.Tagged","v":4}})").tagged.v, 4);
}

TEST(JsonWriter, WritesEmptyContainers) {
  EXPECT_EQ(Json::SerializeToString(std::vector<int>{}), "[]");
  struct Empty {
    static void DescribeFields(FieldList<Empty>&) {}
  };
  EXPECT_EQ(Json::SerializeToString(Empty{}), "{}");
}

// Each object owns the next one, so a chain of these nests as deeply in JSON as it is long.
struct Link {
  int n = 0;
  std::shared_ptr<Link> next;
  static void DescribeFields(FieldList<Link>& f) {
    f.Add<&Link::n>("n");
    f.Add<&Link::next>("next");
  }
};

// Nesting the reader would refuse is not written either: the level past the limit is `null`,
// with an error, and the text stays valid (and readable again).
TEST(JsonWriter, WritesNestingBeyondTheLimitAsNull) {
  // More than the limit of 512, so both documents have to be cut.
  constexpr int kLevels = 600;
  PropertyTree root;
  PropertyTree* tree = &root;
  // Each call hands the new child to its parent and returns a pointer to it, so tree moves one
  // level down. The root counts as level 1, which is why 599 additions give 600 levels.
  for (int i = 1; i < kLevels; ++i) tree = tree->AddPropertyTree("a", std::make_unique<PropertyTree>());
  auto head = std::make_shared<Link>();
  Link* link = head.get();
  for (int i = 1; i < kLevels; ++i) {
    link->next = std::make_shared<Link>();
    link = link->next.get();
  }
  // Created after the chains are built and before the first write, so the errors counted below
  // come from writing.
  engine::LogCapture capture;
  const std::string texts[] = {Json::GetJsonFromPropertyTree(root), Json::SerializeToString(*head)};
  // Two documents give two errors: each reports the cut once, not once for each of the 88 levels
  // lost.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "nested deeper than 512 levels"));
  for (const std::string& text : texts) {
    ExpectValidJson(text);
    // One brace per level gives exactly 512. The value that would have opened level 513 is the
    // null checked on the next line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 512);
    EXPECT_NE(text.find(":null}"), std::string::npos);
    // The reader must accept the deepest document the writer produces, so the two limits have to
    // change together.
    EXPECT_NO_THROW(Json::GetPropertyTreeFromJson(text));
  }
  // Teardown without deep recursion.
  while (head) head = std::exchange(head->next, nullptr);
}

}  // namespace
}  // namespace framework
