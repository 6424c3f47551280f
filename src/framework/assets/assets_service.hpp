#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/framework/assets/assets_config_node.hpp"
#include "src/framework/assets/assets_service_interface.hpp"

namespace framework {

class AssetFileDownloadRequest;
class AssetRequest;
class BundleRequest;
class IComponentHostService;
class TextureRequest;

// The remote assets service, configured by the "CoreAssets" node.
//
// Configured variants are cached at "AssetBundles/<resource>[/<variant>]" (moved there from
// the older "AssetBundles/<serverRelativePath>"), temporary files at `AssetsCache::TemporaryPath`.
// At start the cache is cleaned: files under "AssetBundles" that no configured variant names,
// and temporary files not accessed for longer than the retention, are deleted with their
// records. At stop every running download, temporary ones included, is cancelled; outcomes
// that arrive later are ignored.
class AssetsService final : public CoreService, public IAssetsService {
 public:
  static constexpr const char* kTypeName = "Orvantis.Assets.AssetsService";

  AssetsService();
  ~AssetsService() override;

  void AddDefaultVariant(std::string variant) override { defaultVariants_.push_back(std::move(variant)); }
  [[nodiscard]] const std::vector<std::string>& GetDefaultVariants() const override { return defaultVariants_; }

  [[nodiscard]] bool IsDownloadingResource(const std::string& resource, const Variant& variant = std::nullopt) override;
  [[nodiscard]] std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                        const Variant& variant = std::nullopt) override;
  void CancelDownload(const std::string& resource, const Variant& variant = std::nullopt) override;
  [[nodiscard]] bool IsResourceUpToDate(const std::string& resource, const Variant& variant = std::nullopt) override;
  void DeleteCachedResource(const std::string& resource, const Variant& variant = std::nullopt) override;
  void DownloadResource(const std::string& resource, const Variant& variant = std::nullopt,
                        AssetProgressCallback progressChangedTo = {}, AssetFileCallback succeeded = {},
                        AssetFileCallback failed = {}) override;

  void DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion, AssetProgressCallback progressChangedTo,
                                 AssetFileCallback succeeded, AssetFileCallback failed) override;
  [[nodiscard]] bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) override;
  void DeleteTemporaryResource(const std::string& url) override;
  [[nodiscard]] std::string GetCachedResourcePath(const std::string& resource, const Variant& variant = std::nullopt) override;
  [[nodiscard]] std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) override;

  using IAssetsService::LoadBundle;
  using IAssetsService::LoadTexture;
  std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource, const Variant& variant = std::nullopt,
                                              TextureRequestCallback ended = {},
                                              TextureRequestCallback progressUpdated = {}) override;
  std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                       TextureRequestCallback ended = {},
                                                       TextureRequestCallback progressUpdated = {}) override;
  std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource, const Variant& variant = std::nullopt,
                                            BundleRequestCallback ended = {}, BundleRequestCallback progressUpdated = {}) override;
  std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                     BundleRequestCallback ended = {},
                                                     BundleRequestCallback progressUpdated = {}) override;
  // The host that runs bundle loads (default: the facade's component host).
  void UseHost(IComponentHostService* host) { host_ = host; }

  // The node in use (null before `Initialize`).
  [[nodiscard]] const std::shared_ptr<AssetsConfigNode>& Config() const { return config_; }

  // Lookups and paths, as the load requests use them. Each reports an argument error through
  // `Exceptions::Throw` and gives null or empty text when nothing is found.
  [[nodiscard]] AssetsResource* FindResource(const std::string& resource);
  [[nodiscard]] AssetsResourceVariant* FindVariant(const std::string& resource, const Variant& variant);
  [[nodiscard]] static std::string CachePath(const AssetsResource& resource, const AssetsResourceVariant& variant);
  [[nodiscard]] static std::string LegacyPath(const AssetsResourceVariant& variant);
  [[nodiscard]] std::string DownloadUrl(const AssetsResourceVariant& variant);
  [[nodiscard]] static bool IsStreamingCopyCurrent(const AssetsResourceVariant& variant);
  // Moves a current legacy copy to the cache path (replacing what is there); true when moved.
  bool MoveLegacyCopy(const AssetsResource& resource, const AssetsResourceVariant& variant);
  // Starts a file request; it is kept until it ends and cancelled at stop.
  std::shared_ptr<AssetFileDownloadRequest> StartFileRequest(const std::string& url, const std::string& savePath,
                                                             std::uint32_t version, AssetProgressCallback progressChangedTo,
                                                             AssetFileCallback succeeded, AssetFileCallback failed);
  // A finished request that never started, answered at once after progress 1.
  void AnswerAtOnce(const std::string& url, const std::string& path, std::uint32_t version, bool success, int statusCode,
                    std::string error, const AssetProgressCallback& progressChangedTo, const AssetFileCallback& callback);
  // " variant \"<id>\"" for a variant with an identifier, else empty.
  [[nodiscard]] static std::string VariantSuffix(const AssetsResourceVariant& variant);
  // The configured variants: all of a resource that has them, otherwise its default.
  [[nodiscard]] std::vector<std::pair<AssetsResource*, AssetsResourceVariant*>> ConfiguredVariants();

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  void CleanCache();
  void LoadConfigured(const std::shared_ptr<AssetRequest>& request, const std::string& resource, const Variant& variant,
                      bool bundle);
  void LoadTemporary(const std::shared_ptr<AssetRequest>& request, const std::string& url, std::uint32_t resourceVersion);
  void DownloadThenLoad(const std::shared_ptr<AssetRequest>& request, const std::string& url, const std::string& savePath,
                        std::uint32_t version, std::optional<std::pair<std::string, Variant>> variant);
  void LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& absolutePath);
  [[nodiscard]] IComponentHostService* Host() const;

  std::shared_ptr<AssetsConfigNode> config_;
  std::vector<std::string> defaultVariants_;
  std::vector<std::shared_ptr<AssetFileDownloadRequest>> running_;
  IComponentHostService* host_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace framework
