/*
 * Writes values to the end of a byte vector and reads them back in the same order. Larger values
 * are built from the small ones: a float travels as an integer's bits, and a text as a count and
 * its bytes. The reader checks the bytes left before it moves offset_, and its first error makes
 * every later read fail, so a caller can run a series of reads and look at the error once.
 */
#include "engine/data/binary_format.hpp"

#include <bit>
#include <cstring>

namespace engine {

namespace {
constexpr char kMagic[] = {'O', 'V', 'B', '1'};
}  // namespace

void BinaryWriter::WriteHeader(std::string_view typeName, bool present) {
  bytes_.insert(bytes_.end(), std::begin(kMagic), std::end(kMagic));
  WriteString(typeName);
  WriteBool(present);
}

void BinaryWriter::WriteInt(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Shifting, rather than copying memory, keeps the byte order the same on every host: 258 is
  // stored as 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void BinaryWriter::WriteFloat(float value) { WriteInt(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value))); }

void BinaryWriter::WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }

void BinaryWriter::WriteString(std::string_view value) {
  WriteCount(value.size());
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

bool BinaryReader::Fail(std::string error) {
  // The first error is kept, so a more general message from a caller further up does not replace
  // it.
  if (error_.empty()) error_ = std::move(error);
  return false;
}

bool BinaryReader::Take(std::size_t count, const char* what) {
  if (!error_.empty()) return false;
  // offset_ never passes the size, so the subtraction cannot wrap, while offset_ + count could.
  if (bytes_.size() - offset_ < count) return Fail(std::string("the data ends inside ") + what);
  return true;
}

std::optional<bool> BinaryReader::ReadHeader(std::string_view typeName) {
  // The comparison looks at the start of the buffer, not at offset_, so the header has to be the
  // first thing read.
  if (!Take(sizeof(kMagic), "the header") || std::memcmp(bytes_.data(), kMagic, sizeof(kMagic)) != 0) {
    Fail("the data is not a serialized object");
    return std::nullopt;
  }
  offset_ += sizeof(kMagic);
  std::string stored;
  bool present = false;
  if (!ReadString(stored) || !ReadBool(present)) return std::nullopt;
  if (stored != typeName) {
    Fail("the data holds another type than " + std::string(typeName));
    return std::nullopt;
  }
  return present;
}

bool BinaryReader::ReadInt(std::int32_t& value) {
  if (!Take(4, "a number")) return false;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[offset_ + i]) << (8 * i);
  offset_ += 4;
  value = static_cast<std::int32_t>(bits);
  return true;
}

bool BinaryReader::ReadFloat(float& value) {
  std::int32_t bits = 0;
  if (!ReadInt(bits)) return false;
  value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  return true;
}

bool BinaryReader::ReadBool(bool& value) {
  if (!Take(1, "a flag")) return false;
  const std::uint8_t byte = bytes_[offset_++];
  if (byte > 1) return Fail("a flag holds " + std::to_string(byte));
  value = byte == 1;
  return true;
}

bool BinaryReader::ReadCount(std::size_t& count, std::size_t minItemSize) {
  std::int32_t stored = 0;
  if (!ReadInt(stored)) return false;
  if (stored < 0) return Fail("a negative count");
  // Dividing the bytes left avoids an overflow in count * size: with 10 bytes left and 4 bytes an
  // item, a count of 2 passes and 3 fails. An item size of 0 is taken as 1 to avoid dividing by
  // zero.
  if (static_cast<std::size_t>(stored) > (bytes_.size() - offset_) / (minItemSize == 0 ? 1 : minItemSize))
    return Fail("a count longer than the data");
  count = static_cast<std::size_t>(stored);
  return true;
}

bool BinaryReader::ReadString(std::string& value) {
  std::size_t length = 0;
  // At the default of one byte an item, ReadCount has already proved that length bytes are left,
  // so no further Take is needed.
  if (!ReadCount(length)) return false;
  value.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return true;
}

}  // namespace engine
