/*
 * Turns a texture's float pixels into the bytes of a PNG held in memory. EncodeToPNG flattens the
 * pixels into a tightly packed RGBA buffer, then stb encodes it and hands the output to Append,
 * which collects it in a vector.
 */
#include "engine/render/image_conversion.hpp"

#include <stb/stb_image_write.h>

#include "engine/math/mathf.hpp"

namespace engine::ImageConversion {

namespace {
std::uint8_t Channel(float value) {
  // Clamping first keeps the result within 0 to 255 for the byte cast: 1.5 becomes 1 and then 255.
  return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(value) * 255.0f));
}

void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}
}  // namespace

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture) {
  const int width = texture.Width();
  const int height = texture.Height();
  if (width == 0 || height == 0) return {};
  // The texture's rows run from the bottom; a PNG's from the top.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::size_t at = 0;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Color color = texture.GetPixel(x, y);
      pixels[at++] = Channel(color.r);
      pixels[at++] = Channel(color.g);
      pixels[at++] = Channel(color.b);
      pixels[at++] = Channel(color.a);
    }
  }
  std::vector<std::uint8_t> file;
  // The last argument is the row stride in bytes, four per pixel. A zero return means the encoding
  // failed, and the caller gets an empty vector.
  if (stbi_write_png_to_func(&Append, &file, width, height, 4, pixels.data(), width * 4) == 0) return {};
  return file;
}

}  // namespace engine::ImageConversion
