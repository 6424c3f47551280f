/*
 * Hashes a byte range with OpenSSL and spells the digest as hex; the text overload views its
 * characters as bytes without copying them.
 */
#include "src/framework/io/cryptography_utility.hpp"

#include <openssl/evp.h>

namespace framework {

std::string CryptographyUtility::MD5(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest gives an empty string, not 32 digits.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: byte 0x3f becomes "3f".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

std::string CryptographyUtility::MD5(std::string_view text) {
  return MD5(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace framework
