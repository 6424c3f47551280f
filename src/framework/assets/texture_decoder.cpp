#include <cstdint>
#include <memory>
#include <vector>

#include "src/framework/assets/load_requests.hpp"

// The decoder's functions stay private to this file, so another user of the library in the
// program does not clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace framework {

std::shared_ptr<engine::Texture2D> DecodeTexture(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, STBI_rgb_alpha);
  if (pixels == nullptr) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  // The image's rows run top to bottom; the texture's from the bottom.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
      texture->SetPixel(x, height - 1 - y, engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  }
  stbi_image_free(pixels);
  texture->Apply();
  return texture;
}

}  // namespace framework
