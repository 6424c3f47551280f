#pragma once

#include <functional>
#include <memory>

#include "engine/assets/asset_bundle.hpp"
#include "engine/core/event.hpp"
#include "engine/render/texture2d.hpp"
#include "src/framework/assets/asset_request.hpp"

namespace framework {

// A request that ends with a texture decoded from a PNG or JPEG file.
class TextureRequest final : public AssetRequest {
 public:
  [[nodiscard]] const std::shared_ptr<engine::Texture2D>& LoadedTexture() const { return texture_; }
  void SetLoadedTexture(std::shared_ptr<engine::Texture2D> texture) { texture_ = std::move(texture); }
  void SetProgress(float progress) override {
    AssetRequest::SetProgress(progress);
    ProgressUpdated.Raise(*this);
  }

  engine::Event<TextureRequest&> ProgressUpdated{"TextureRequest.ProgressUpdated"};
  engine::Event<TextureRequest&> Finished{"TextureRequest.Finished"};

 protected:
  void OnFinished() override { Finished.Raise(*this); }

 private:
  std::shared_ptr<engine::Texture2D> texture_;
};

// A request that ends with an asset bundle loaded from a file.
class BundleRequest final : public AssetRequest {
 public:
  [[nodiscard]] const std::shared_ptr<engine::AssetBundle>& Bundle() const { return bundle_; }
  void SetBundle(std::shared_ptr<engine::AssetBundle> bundle) { bundle_ = std::move(bundle); }
  void SetProgress(float progress) override {
    AssetRequest::SetProgress(progress);
    ProgressUpdated.Raise(*this);
  }

  engine::Event<BundleRequest&> ProgressUpdated{"BundleRequest.ProgressUpdated"};
  engine::Event<BundleRequest&> Finished{"BundleRequest.Finished"};

 protected:
  void OnFinished() override { Finished.Raise(*this); }

 private:
  std::shared_ptr<engine::AssetBundle> bundle_;
};

// Decodes PNG or JPEG bytes into a texture; null when they are neither.
[[nodiscard]] std::shared_ptr<engine::Texture2D> DecodeTexture(const std::vector<std::uint8_t>& bytes);

}  // namespace framework
