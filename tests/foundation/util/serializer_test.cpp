/*
 * Checks that records survive a round trip through Base64 text and XML, that bad input yields an
 * empty result with an information line in the log, and that XML lookups and directory helpers
 * behave as expected. A specialization of Serializable supplies the type name and the four
 * functions that Serializer uses for a record type. The serializer tests share one sample record;
 * the directory test builds its own engine on a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/util/file_utils.hpp"
#include "src/foundation/util/serializer.hpp"
#include "src/foundation/util/xml_extensions.hpp"

namespace test_records {

struct Progress {
  std::string player;
  int level = 0;
  float best = 0.0f;
  std::vector<int> stars;
  bool operator==(const Progress&) const = default;
};

// Has no Serializable specialization, so it stands for a type that Serializer must refuse at run
// time while the calls still compile.
struct Unmarked {
  int value = 0;
};

}  // namespace test_records

template <>
struct game::Serializable<test_records::Progress> {
  static constexpr std::string_view kTypeName = "Progress";
  // The binary form carries no field names here, so Read must take the fields in this same order,
  // with the count ahead of the stars.
  static void Write(engine::BinaryWriter& out, const test_records::Progress& value) {
    out.WriteString(value.player);
    out.WriteInt(value.level);
    out.WriteFloat(value.best);
    out.WriteCount(value.stars.size());
    for (int star : value.stars) out.WriteInt(star);
  }
  static bool Read(engine::BinaryReader& in, test_records::Progress& value) {
    std::int32_t level = 0;
    std::size_t count = 0;
    // The first failed read ends the chain and returns false, which can leave value partly filled;
    // a caller should use it after true alone.
    if (!in.ReadString(value.player) || !in.ReadInt(level) || !in.ReadFloat(value.best) || !in.ReadCount(count, 4))
      return false;
    value.level = level;
    value.stars.resize(count);
    for (int& star : value.stars) {
      std::int32_t read = 0;
      if (!in.ReadInt(read)) return false;
      star = read;
    }
    return true;
  }
  static void WriteXml(pugi::xml_node root, const test_records::Progress& value) {
    root.append_child("player").text() = value.player.c_str();
    root.append_child("level").text() = value.level;
    root.append_child("best").text() = value.best;
    for (int star : value.stars) root.append_child("star").text() = star;
  }
  static bool ReadXml(pugi::xml_node root, test_records::Progress& value) {
    // Just player and level are required. A missing best reads as 0, and no star elements mean an
    // empty list.
    if (!root.child("player") || !root.child("level")) return false;
    value.player = root.child("player").text().as_string();
    value.level = root.child("level").text().as_int();
    value.best = root.child("best").text().as_float();
    // Stars are appended in document order, so value must arrive with an empty list or old entries
    // would stay in front.
    for (pugi::xml_node star : root.children("star")) value.stars.push_back(star.text().as_int());
    return true;
  }
};

namespace {

using engine::LogLevel;
using game::Serializer;
using test_records::Progress;

class SerializerTest : public foundation_testing::FoundationFixture {
 protected:
  // The name holds braces and markup characters, which must come back unchanged from XML, and 0.1f
  // has no exact binary form, so a loss of digits in the text would break the equality.
  const Progress record{"Ann {0} <&>", 7, 0.1f, {3, 1, 2}};
};

TEST_F(SerializerTest, RoundTripsThroughBase64AndXml) {
  const std::optional<std::string> text = Serializer::Serialize(record);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size() % 4, 0u);
  EXPECT_EQ(Serializer::Deserialize<Progress>(*text), record);

  const std::optional<std::string> xml = Serializer::SerializeXML(record);
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->find("<Progress>"), std::string::npos);
  EXPECT_EQ(Serializer::DeserializeXML<Progress>(*xml), record);

  // A stored null object gives none without a log line.
  const std::optional<std::string> none = Serializer::Serialize(static_cast<const Progress*>(nullptr));
  ASSERT_TRUE(none);
  // Drops earlier lines so that the check below sees what Deserialize alone has logged.
  log.Clear();
  EXPECT_FALSE(Serializer::Deserialize<Progress>(*none));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SerializerTest, EveryFailureIsLoggedAsInformationAndGivesNone) {
  const std::string good = *Serializer::Serialize(record);
  const std::string cut = engine::Base64::Encode(std::vector<std::uint8_t>(12, 0));
  struct Row {
    const char* name;
    std::string input;
  };
  // The rows fail at successive stages. Twelve zero bytes encode as valid Base64 but hold no
  // object, and removing eight characters keeps the length a multiple of four, so the last row
  // decodes and then runs out of data.
  const Row rows[] = {
      {"not Base64", "not base64!"},
      {"not a serialized object", cut},
      {"cut short", good.substr(0, good.size() - 8)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.Clear();
    EXPECT_FALSE(Serializer::Deserialize<Progress>(row.input));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  }

  // In order: an unclosed root, a root with another name, a root without its required children,
  // and a document type ahead of an empty root.
  for (const char* xml : {"<Progress><player>x</player>", "<Other><player>x</player><level>1</level></Other>",
                          "<Progress/>", "<!DOCTYPE Progress [<!ENTITY e \"x\">]><Progress/>"}) {
    SCOPED_TRACE(xml);
    log.Clear();
    EXPECT_FALSE(Serializer::DeserializeXML<Progress>(xml));
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
  }

  log.Clear();
  // The text is a valid record, so the refusal comes from the type. Each of the three calls logs
  // one line.
  EXPECT_FALSE(Serializer::Deserialize<test_records::Unmarked>(good));
  EXPECT_FALSE(Serializer::SerializeXML(test_records::Unmarked{}));
  EXPECT_FALSE(Serializer::DeserializeXML<test_records::Unmarked>("<Unmarked/>"));
  EXPECT_EQ(log.Count(LogLevel::Info), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "A serializable Type is required"));
}

TEST_F(SerializerTest, XmlLookUpsCompareNamesExactly) {
  pugi::xml_document document;
  // Load gives back an error, so a false result means that the text was parsed.
  ASSERT_FALSE(engine::Xml::Load(document, "<root Id=\"7\"><item n=\"1\"/><Item n=\"2\"/><item n=\"3\"/></root>"));
  const pugi::xml_node root = document.document_element();
  using game::TirnaExtension::XmlExtensions;
  EXPECT_TRUE(XmlExtensions::HasAttribute(root, "Id"));
  EXPECT_FALSE(XmlExtensions::HasAttribute(root, "id"));
  EXPECT_EQ(XmlExtensions::GetAttribute(root, "Id"), "7");
  EXPECT_FALSE(XmlExtensions::GetAttribute(root, "ID"));
  EXPECT_STREQ(XmlExtensions::GetChild(root, "Item").attribute("n").value(), "2");
  EXPECT_FALSE(XmlExtensions::GetChild(root, "ITEM"));
  const std::vector<pugi::xml_node> items = XmlExtensions::GetChildsWithName(root, "item");
  // The capitalised Item between the two is left out, and the matches keep document order, which
  // puts n = 3 second.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_STREQ(items[1].attribute("n").value(), "3");
  EXPECT_TRUE(XmlExtensions::GetChildsWithName(root, "none").empty());
}

TEST(FileUtilsTest, MakesDirectoriesUnderThePersistentFolderOnce) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "file_utils_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The echo setting belongs to the one shared log, so it is switched back on at the end for the
  // tests that follow.
  engine::Log::Instance().SetEcho(false);
  engine::EngineOptions options;
  options.paths.persistentDataPath = folder;
  engine::Engine host(std::move(options));
  // Clears what FileUtils kept from earlier tests, so that the data path comes from the engine
  // made above.
  game::FileUtils::ResetForTests();

  EXPECT_EQ(game::FileUtils::DataPath(), folder.string() + "/");
  game::FileUtils::CreateDirectoryInDataPath("Saves");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Saves"));
  // A folder inside Saves would vanish if the second call removed and remade the directory.
  std::filesystem::create_directories(folder / "Saves" / "kept");
  game::FileUtils::CreateDirectoryInDataPath("Saves");  // exists: nothing happens
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Saves" / "kept"));
  // Neither a nor b exists yet, so the missing parent has to be made as well.
  game::FileUtils::CreateDirectory((folder / "a" / "b").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b"));
  EXPECT_EQ(game::FileUtils::CurrentDirectory(), std::filesystem::current_path().string() + "/");

  game::FileUtils::ResetForTests();
  std::filesystem::remove_all(folder);
  engine::Log::Instance().SetEcho(true);
}

}  // namespace
