#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/framework/assets/asset_file_download_request.hpp"
#include "src/framework/core/core_service.hpp"

namespace framework {

class BundleRequest;
class IAssetRequest;
class TextureRequest;

using TextureRequestCallback = std::function<void(TextureRequest&)>;
using BundleRequestCallback = std::function<void(BundleRequest&)>;

// The framework's remote-file service: configured resources (by identifier and variant) and
// temporary resources (by URL), cached under the persistent data folder. A missing variant
// identifier means the default variant rule. Main thread only.
class IAssetsService : public virtual ICoreService {
 public:
  using Variant = std::optional<std::string>;

  virtual void AddDefaultVariant(std::string variant) = 0;
  [[nodiscard]] virtual const std::vector<std::string>& GetDefaultVariants() const = 0;

  [[nodiscard]] virtual bool IsDownloadingResource(const std::string& resource, const Variant& variant = std::nullopt) = 0;
  [[nodiscard]] virtual std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                                const Variant& variant = std::nullopt) = 0;
  virtual void CancelDownload(const std::string& resource, const Variant& variant = std::nullopt) = 0;
  [[nodiscard]] virtual bool IsResourceUpToDate(const std::string& resource, const Variant& variant = std::nullopt) = 0;
  virtual void DeleteCachedResource(const std::string& resource, const Variant& variant = std::nullopt) = 0;
  virtual void DownloadResource(const std::string& resource, const Variant& variant = std::nullopt,
                                AssetProgressCallback progressChangedTo = {}, AssetFileCallback succeeded = {},
                                AssetFileCallback failed = {}) = 0;

  // Downloads `url` into the temporary cache unless a current copy of `resourceVersion` is
  // there; exactly one of the callbacks runs, on the main thread (at once for a cached copy).
  virtual void DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                         AssetProgressCallback progressChangedTo, AssetFileCallback succeeded,
                                         AssetFileCallback failed) = 0;
  [[nodiscard]] virtual bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) = 0;
  virtual void DeleteTemporaryResource(const std::string& url) = 0;

  // Absolute paths.
  [[nodiscard]] virtual std::string GetCachedResourcePath(const std::string& resource, const Variant& variant = std::nullopt) = 0;
  // Null when no record exists for the URL.
  [[nodiscard]] virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) = 0;

  // Loads into memory, downloading first when no current copy is cached. The request is
  // returned at once; `ended` runs when it finishes (possibly before the return).
  virtual std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource, const Variant& variant = std::nullopt,
                                                      TextureRequestCallback ended = {},
                                                      TextureRequestCallback progressUpdated = {}) = 0;
  std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource, TextureRequestCallback ended,
                                              TextureRequestCallback progressUpdated = {}) {
    return LoadTexture(resource, std::nullopt, std::move(ended), std::move(progressUpdated));
  }
  virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                               TextureRequestCallback ended = {},
                                                               TextureRequestCallback progressUpdated = {}) = 0;
  virtual std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource, const Variant& variant = std::nullopt,
                                                    BundleRequestCallback ended = {}, BundleRequestCallback progressUpdated = {}) = 0;
  std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource, BundleRequestCallback ended,
                                            BundleRequestCallback progressUpdated = {}) {
    return LoadBundle(resource, std::nullopt, std::move(ended), std::move(progressUpdated));
  }
  virtual std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                             BundleRequestCallback ended = {},
                                                             BundleRequestCallback progressUpdated = {}) = 0;

  // The bundle forms do what the resource forms do.
  [[nodiscard]] bool IsBundleUpToDate(const std::string& resource, const Variant& variant = std::nullopt) {
    return IsResourceUpToDate(resource, variant);
  }
  void DeleteCachedBundle(const std::string& resource, const Variant& variant = std::nullopt) {
    DeleteCachedResource(resource, variant);
  }
  void DownloadBundle(const std::string& resource, const Variant& variant = std::nullopt, AssetProgressCallback progressChangedTo = {},
                      AssetFileCallback succeeded = {}, AssetFileCallback failed = {}) {
    DownloadResource(resource, variant, std::move(progressChangedTo), std::move(succeeded), std::move(failed));
  }
};

}  // namespace framework
