/*
 * Assigns a main texture to listed materials that lack one. Awake must run before TexturePath is
 * useful, because it picks the "high" or "low" file name that ends every path.
 */
#include "src/foundation/quality/change_textures.hpp"

#include "engine/render/texture2d.hpp"

namespace game {

std::string ChangeTextures::TexturePath(const engine::Material& material) const {
  // Without a dash, find returns npos and substr keeps the whole name. On a high-resolution screen
  // "wall-01" gives "Tex/wall/high".
  const std::size_t dash = material.name.find('-');
  return "Tex/" + material.name.substr(0, dash) + "/" + textureName_;
}

void ChangeTextures::Awake() {
  // One side above the limit is enough: 1920 x 1080 is "high", while exactly 1800 x 1800 is "low".
  textureName_ = engine::Screen::Width() > kHighResolutionAbove || engine::Screen::Height() > kHighResolutionAbove ? "high" : "low";
  engine::Resources& resources = engine::Engine::Current().GetResources();
  for (const std::shared_ptr<engine::Material>& material : materials) {
    if (!material || material->mainTexture) continue;
    material->mainTexture = resources.LoadShared<engine::Texture2D>(TexturePath(*material));
  }
  resources.UnloadUnusedAssets();
}

void ChangeTextures::ListBigTextures() const {
  std::string table = "TEX NAME\tWIDTH\tHEIGHT";
  for (const std::shared_ptr<engine::Material>& material : materials) {
    const engine::Texture2D* texture = material ? material->mainTexture.get() : nullptr;
    if (!texture || (texture->Width() <= 500 && texture->Height() <= 500)) continue;
    table += "\n" + texture->name + "\t" + std::to_string(texture->Width()) + "\t" + std::to_string(texture->Height());
  }
  engine::Debug::Log(table);
}

}  // namespace game
