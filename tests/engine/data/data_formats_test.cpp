/*
 * Round trips and refusals for three data formats: Base64 text, a binary record with a typed
 * header, and XML. Each part first shows that good data comes back unchanged, then feeds damaged
 * or unwanted input that must be reported through the return value. The binary reader has to be
 * called in the order the writer wrote.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/base64.hpp"
#include "engine/data/binary_format.hpp"
#include "engine/data/xml.hpp"

namespace {

// Takes the text up to its first zero byte when given a literal; "\xff" becomes the byte 255.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesWithPaddingAndRefusesAnythingElse) {
  struct Row {
    const char* plain;
    const char* encoded;
  };
  // Three bytes make four characters, and a shorter rest is filled up with "=". The last row has
  // bytes above 127 and reaches the "/" of the alphabet.
  const Row rows[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                      {"\xff\xfe\xfd", "//79"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.encoded);
    EXPECT_EQ(engine::Base64::Encode(Bytes(row.plain)), row.encoded);
    EXPECT_EQ(engine::Base64::Decode(row.encoded), Bytes(row.plain));
  }
  // Besides wrong lengths, foreign characters and padding in the middle, leftover bits must be
  // zero: "Zg==" is "f", but the "h" in "Zh==" sets a bit that belongs to no byte.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Zh==", "Zm9=", " Zm9v", "Zm 9v"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine::Base64::Decode(bad).has_value());
  }
}

TEST(BinaryFormatTest, ReadsBackWhatWasWrittenAndChecksEveryLength) {
  engine::BinaryWriter writer;
  writer.WriteHeader("Record", true);
  writer.WriteInt(-7);
  writer.WriteFloat(0.1f);
  writer.WriteString("name");
  const std::vector<std::uint8_t> bytes = writer.Bytes();

  engine::BinaryReader reader(bytes);
  std::int32_t number = 0;
  float fraction = 0.0f;
  std::string text;
  // The result is an optional holding the flag given to WriteHeader, so an empty one fails this
  // comparison too.
  EXPECT_EQ(reader.ReadHeader("Record"), true);
  EXPECT_TRUE(reader.ReadInt(number) && reader.ReadFloat(fraction) && reader.ReadString(text));
  EXPECT_EQ(number, -7);
  EXPECT_EQ(fraction, 0.1f);
  EXPECT_EQ(text, "name");
  EXPECT_TRUE(reader.AtEnd());

  engine::BinaryReader other(bytes);
  EXPECT_FALSE(other.ReadHeader("Other").has_value());  // the stored name is compared, never used
  EXPECT_NE(other.Error().find("another type"), std::string::npos);

  // Every cut of the data fails cleanly, and a huge count is refused before any read.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    // Holds the first `cut` bytes, from none up to all but the last. The full length is left out
    // because it would read well.
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    engine::BinaryReader shortReader(part);
    const bool read = shortReader.ReadHeader("Record").has_value() && shortReader.ReadInt(number) &&
                      shortReader.ReadFloat(fraction) && shortReader.ReadString(text);
    EXPECT_FALSE(read && shortReader.AtEnd()) << cut;
  }
  engine::BinaryWriter huge;
  // Read as a string, this number is the length: it announces 2147483647 bytes with none behind
  // it.
  huge.WriteInt(0x7fffffff);
  engine::BinaryReader hugeReader(huge.Bytes());
  EXPECT_FALSE(hugeReader.ReadString(text));
}

TEST(XmlTest, ParsesDocumentsButRefusesDocumentTypes) {
  pugi::xml_document document;
  // Load returns an error, so an empty result means success.
  EXPECT_FALSE(engine::Xml::Load(document, "<a x=\"1 &amp; 2\"><b/></a>").has_value());
  EXPECT_STREQ(document.document_element().attribute("x").value(), "1 & 2");
  EXPECT_NE(engine::Xml::Save(document).find("<a x="), std::string::npos);

  const char* refused[] = {
      "<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      "<a><b></a>",
      "",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    pugi::xml_document refusedDocument;
    EXPECT_TRUE(engine::Xml::Load(refusedDocument, text).has_value());
  }
}

}  // namespace
