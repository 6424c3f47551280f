/*
 * Carries one flat colour from a camera through a render texture and a readable texture into PNG
 * bytes, then decodes them to check that colour and row order survive: the texture counts y
 * upwards while PNG rows run downwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include <stb/stb_image.h>

#include "engine/render/render.hpp"
#include "support/scene_fixture.hpp"

namespace {

using RenderTargetTest = testing_support::SceneFixture;

TEST_F(RenderTargetTest, ACameraRendersItsBackgroundIntoTheTargetWhichEncodesAsPng) {
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
  auto target = std::make_shared<engine::RenderTexture>(4, 2, 24);
  camera->targetTexture = target;
  camera->Render();
  EXPECT_EQ(camera->RenderCount(), 1);
  // (3, 1) is the last pixel of the 4 by 2 target, so the fill must reach the far corner.
  EXPECT_EQ(target->GetPixel(3, 1), camera->backgroundColor);

  engine::Texture2D texture(4, 2);
  texture.SetPixel(0, 1, engine::Color::Blue());  // overwritten by the read
  texture.ReadPixels(*target, 0, 0, 4, 2, 0, 0);
  EXPECT_EQ(texture.GetPixel(0, 1), camera->backgroundColor);
  texture.SetPixel(0, 1, engine::Color::Green());  // the top-left pixel

  const std::vector<std::uint8_t> png = engine::ImageConversion::EncodeToPNG(texture);
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument asks for four bytes per pixel whatever the file holds, so pixel n starts at
  // byte 4n.
  unsigned char* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(pixels[0], 0);  // first PNG row is the texture's top row: green
  EXPECT_EQ(pixels[1], 255);
  EXPECT_EQ(pixels[4], 255);  // then red
  stbi_image_free(pixels);

  target->Release();
  EXPECT_FALSE(target->IsCreated());
  EXPECT_EQ(target->GetPixel(0, 0), engine::Color::Clear());
}

}  // namespace
