#pragma once

#include <functional>
#include <memory>

#include "engine/assets/asset_bundle.hpp"
#include "engine/core/event.hpp"
#include "engine/render/texture2d.hpp"
#include "src/framework/assets/asset_request.hpp"

namespace framework {

// An asset request that tells its listeners, with itself, of progress (every `Progress` set)
// and of its end (once per finish or cancel).
template <typename Self>
class ObservedAssetRequest : public AssetRequest {
 public:
  void SetProgress(float progress) override {
    AssetRequest::SetProgress(progress);
    ProgressUpdated.Raise(static_cast<Self&>(*this));
  }

  engine::Event<Self&> ProgressUpdated{"AssetRequest.ProgressUpdated"};
  engine::Event<Self&> Finished{"AssetRequest.Finished"};

  // A new request with the given listeners (either may be empty).
  static std::shared_ptr<Self> Make(std::function<void(Self&)> ended, std::function<void(Self&)> progressUpdated) {
    auto request = std::make_shared<Self>();
    if (ended) request->Finished.Add(std::move(ended));
    if (progressUpdated) request->ProgressUpdated.Add(std::move(progressUpdated));
    return request;
  }

 protected:
  void OnFinished() override { Finished.Raise(static_cast<Self&>(*this)); }
};

// A request that ends with a texture decoded from a PNG or JPEG file.
class TextureRequest final : public ObservedAssetRequest<TextureRequest> {
 public:
  [[nodiscard]] const std::shared_ptr<engine::Texture2D>& LoadedTexture() const { return texture_; }
  void SetLoadedTexture(std::shared_ptr<engine::Texture2D> texture) { texture_ = std::move(texture); }

 private:
  std::shared_ptr<engine::Texture2D> texture_;
};

// A request that ends with an asset bundle loaded from a file.
class BundleRequest final : public ObservedAssetRequest<BundleRequest> {
 public:
  [[nodiscard]] const std::shared_ptr<engine::AssetBundle>& Bundle() const { return bundle_; }
  void SetBundle(std::shared_ptr<engine::AssetBundle> bundle) { bundle_ = std::move(bundle); }

 private:
  std::shared_ptr<engine::AssetBundle> bundle_;
};

// Decodes PNG or JPEG bytes into a texture; null when they are neither.
[[nodiscard]] std::shared_ptr<engine::Texture2D> DecodeTexture(const std::vector<std::uint8_t>& bytes);

}  // namespace framework
