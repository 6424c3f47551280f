#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform's binary object format: a header naming the stored type, then the fields in the
// order the type writes them. Integers are little-endian, floats their IEEE bits, texts and
// lists a 32-bit count followed by their items.
//
// Header: the bytes "OVB1", the stored type's name (a text) and a presence byte (0 for a null
// object, 1 otherwise).
class BinaryWriter {
 public:
  void WriteHeader(std::string_view typeName, bool present);
  void WriteInt(std::int32_t value);
  void WriteFloat(float value);
  void WriteBool(bool value);
  void WriteString(std::string_view value);
  // The item count of a list that follows.
  void WriteCount(std::size_t count) { WriteInt(static_cast<std::int32_t>(count)); }

  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads what BinaryWriter wrote. Every read checks the length left and fails (returns false or
// none, and the reader stays failed) rather than read past the end; the stored type's name is
// only compared with the name the caller expects, never used to choose what to build.
class BinaryReader {
 public:
  explicit BinaryReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  // The presence flag when the header names `typeName`; none (with Error() set) otherwise.
  std::optional<bool> ReadHeader(std::string_view typeName);
  bool ReadInt(std::int32_t& value);
  bool ReadFloat(float& value);
  bool ReadBool(bool& value);
  bool ReadString(std::string& value);
  // A list's item count, checked against the bytes left at `minItemSize` bytes an item.
  bool ReadCount(std::size_t& count, std::size_t minItemSize = 1);
  // True once every byte was read and nothing failed.
  [[nodiscard]] bool AtEnd() const { return error_.empty() && offset_ == bytes_.size(); }

  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  bool Take(std::size_t count, const char* what);
  bool Fail(std::string error);

  const std::vector<std::uint8_t>& bytes_;
  std::size_t offset_ = 0;
  std::string error_;
};

}  // namespace engine
