/*
 * Keeps configured and temporary asset files up to date on disk and tracks the downloads that
 * fetch them. A call resolves names to a config entry, derives a cache path from it, and either
 * answers at once from an existing copy or starts a file request. Running file requests are held
 * in one list, and a configured variant also points to the request downloading it. Callbacks carry
 * a weak copy of a lifetime token, which stopping the service replaces, so late results are
 * dropped. Initialization must come first, since lookups and addresses depend on the config it
 * loads.
 */
#include "src/framework/assets/assets_service.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "src/framework/assets/asset_file_download_request.hpp"
#include "src/framework/assets/asset_request.hpp"
#include "src/framework/assets/assets_cache.hpp"
#include "src/framework/assets/assets_request_status_code.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

namespace {

// Lets callers join paths with exactly one slash: "//ui/a.png" becomes "ui/a.png", and text made
// only of separators becomes empty.
std::string TrimLeadingSeparators(std::string_view path) {
  const std::size_t start = path.find_first_not_of("/\\");
  return start == std::string_view::npos ? std::string() : std::string(path.substr(start));
}

}  // namespace

AssetsService::AssetsService() = default;
AssetsService::~AssetsService() = default;

void AssetsService::InitializeService() {
  std::shared_ptr<framework::Config> config = ConfigTools::TryLoadConfig();
  config_ = config ? config->GetDeserializedPropertyTree<AssetsConfigNode>(AssetsConfigNode::kKey)
                   : std::make_shared<AssetsConfigNode>();
  // Default variants added before initialization are dropped here, so AddDefaultVariant has to be
  // called afterwards.
  defaultVariants_.clear();
  // Runs last because it reads the config just loaded to decide which files to keep.
  CleanCache();
}

// The order matters. Variants are cancelled while the config still exists, because
// ConfiguredVariants reads it, and the token is replaced only after the cancellations, so
// callbacks they trigger directly still run their clean-up.
void AssetsService::DeinitializeService() {
  defaultVariants_.clear();
  for (auto& [resource, variant] : ConfiguredVariants()) {
    if (variant->DownloadRequest && variant->DownloadRequest->State() == AssetRequestState::Downloading)
      variant->DownloadRequest->CancelDownload();
    variant->DownloadRequest.reset();
  }
  // Temporary downloads too; their late outcomes find nothing to report to.
  std::vector<std::shared_ptr<AssetFileDownloadRequest>> running = std::move(running_);
  running_.clear();
  // The loop walks a local list because a cancelled request's callback erases from the member
  // list, which would invalidate the iteration.
  for (const auto& request : running) request->CancelDownload();
  // Only the token's lifetime matters, not its number. Replacing it expires the weak copies held
  // by old callbacks, and the new one serves the next initialization.
  alive_ = std::make_shared<int>(0);
  config_.reset();
}

// The pointers lead into the config's own lists and become invalid when these change or the config
// is released. A resource with two variants yields two pairs and leaves out its default; one
// without variants yields a single pair.
std::vector<std::pair<AssetsResource*, AssetsResourceVariant*>> AssetsService::ConfiguredVariants() {
  std::vector<std::pair<AssetsResource*, AssetsResourceVariant*>> result;
  if (!config_) return result;
  for (AssetsResource& resource : config_->resources) {
    if (resource.variants.empty()) {
      result.emplace_back(&resource, &resource.defaultVariant);
    } else {
      for (AssetsResourceVariant& variant : resource.variants) result.emplace_back(&resource, &variant);
    }
  }
  return result;
}

void AssetsService::CleanCache() {
  // Without the persistent folder (no engine paths yet) there is no cache to clean.
  if (Application::PersistentDataPath().empty()) return;
  // The recorded extension is stripped before comparing, so a configured file that carries
  // one is recognised.
  std::vector<std::string> configured;
  // Paths are built by the same function that loading and downloading use, so what they store is
  // what is recognised here.
  for (auto& [resource, variant] : ConfiguredVariants()) configured.push_back(CachePath(*resource, *variant));
  for (const std::string& file : AssetsCache::List(AssetsCache::kBundlesFolder)) {
    const std::filesystem::path data(file);
    // A file "AssetBundles/hero/hd" followed by a known extension is compared as
    // "AssetBundles/hero/hd". An unknown extension counts as part of the name and stays.
    const std::string bare = AssetMetadata::IsKnownExtension(data.extension().string())
                                 ? (data.parent_path() / data.stem()).string()
                                 : file;
    // The full name is compared as well, because a configured identifier may itself end in a known
    // extension, which stripping would remove.
    if (std::find(configured.begin(), configured.end(), bare) != configured.end() ||
        std::find(configured.begin(), configured.end(), file) != configured.end())
      continue;
    Log::InfoFormat("Removed undefined assets resource from the cache: {0}", file);
    AssetsCache::Delete(file, true);
  }
  AssetsCache::RemoveLeftoverDownloads(AssetsCache::kBundlesFolder);
  AssetsCache::RemoveLeftoverDownloads(AssetsCache::kTemporaryFolder);
  // The setting counts days: a value of 7 gives 168 hours.
  const auto retention = std::chrono::hours(24) * config_->temporaryResourcesRetention;
  const auto now = std::chrono::system_clock::now();
  for (const std::string& file : AssetsCache::List(AssetsCache::kTemporaryFolder)) {
    const auto lastAccess = AssetsCache::LastAccess(file);
    // A file exactly at the limit is kept. One without a last access time cannot prove its age and
    // is deleted.
    if (lastAccess && now - *lastAccess <= retention) continue;
    Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", file);
    AssetsCache::Delete(file, false);
  }
}

// The first entry with the identifier wins if there are duplicates. A missing config is reported
// like an unknown resource, and callers must be ready for null.
AssetsResource* AssetsService::FindResource(const std::string& resource) {
  if (config_)
    for (AssetsResource& entry : config_->resources)
      if (entry.identifier == resource) return &entry;
  Exceptions::Throw(ArgumentException(Format("Could not find resource named \"{0}\" in Assets config.", resource)));
  return nullptr;
}

AssetsResourceVariant* AssetsService::FindVariant(const std::string& resource, const Variant& variant) {
  AssetsResource* entry = FindResource(resource);
  if (entry == nullptr) return nullptr;
  if (variant) {
    // A given name is compared with the listed variants only. A resource without variants
    // therefore reports an error for any name, even though it has a default entry.
    for (AssetsResourceVariant& candidate : entry->variants)
      if (candidate.identifier == *variant) return &candidate;
    Exceptions::Throw(ArgumentException("Variant with identifier \"" + *variant + "\" does not exist in \"" + resource +
                                        "\" resource."));
    return nullptr;
  }
  if (entry->variants.empty()) return &entry->defaultVariant;
  // The order in the config decides, not the order in which defaults were added: with variants
  // "sd", "hd" and defaults "hd", "sd", the result is "sd".
  for (AssetsResourceVariant& candidate : entry->variants)
    if (std::find(defaultVariants_.begin(), defaultVariants_.end(), candidate.identifier) != defaultVariants_.end()) return &candidate;
  Exceptions::Throw(ArgumentException("Resource with identifier \"" + resource +
                                      "\" contains at least one variant. None from default variants were found. Use GetVariant "
                                      "with variantName instead."));
  return nullptr;
}

// Resource "hero" with variant "hd" gives "AssetBundles/hero/hd"; without a variant identifier it
// gives "AssetBundles/hero". Changing this scheme makes CleanCache delete the files stored under
// the old one.
std::string AssetsService::CachePath(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  std::string path = std::string(AssetsCache::kBundlesFolder) + "/" + resource.identifier;
  if (!variant.identifier.empty()) path += "/" + variant.identifier;
  return path;
}

std::string AssetsService::LegacyPath(const AssetsResourceVariant& variant) {
  return std::string(AssetsCache::kBundlesFolder) + "/" + TrimLeadingSeparators(variant.serverRelativePath);
}

std::string AssetsService::DownloadUrl(const AssetsResourceVariant& variant) {
  // The variant's own server wins when it has an address. Without a config it is the only
  // candidate, so the check below may then find it empty.
  const AssetsServerConfig& server =
      !variant.customServerConfig.url.empty() || !config_ ? variant.customServerConfig : config_->serverConfig;
  if (server.url.empty()) {
    Exceptions::Throw(ArgumentException("Server url cannot be empty."));
    return {};
  }
  // Slashes are trimmed on both sides of the joint: "base//" and "/ui/a.png" give "base/ui/a.png".
  std::string base = server.url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + TrimLeadingSeparators(variant.serverRelativePath);
}

// A higher version than required also counts as current. The disk is queried last, only when the
// path and version already fit.
bool AssetsService::IsStreamingCopyCurrent(const AssetsResourceVariant& variant) {
  return !variant.streamingAssetsPath.empty() && variant.versionInStreamingAssets >= variant.requiredVersion &&
         FileUtility::FileExists(variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
}

std::string AssetsService::VariantSuffix(const AssetsResourceVariant& variant) {
  return variant.identifier.empty() ? std::string() : " variant \"" + variant.identifier + "\"";
}

// Reports whether the variant's slot is taken, which covers downloads started by a load as well as
// by DownloadResource.
bool AssetsService::IsDownloadingResource(const std::string& resource, const Variant& variant) {
  AssetsResourceVariant* entry = FindVariant(resource, variant);
  return entry != nullptr && entry->DownloadRequest != nullptr;
}

std::shared_ptr<IAssetRequest> AssetsService::GetCurrentDownloadRequest(const std::string& resource, const Variant& variant) {
  AssetsResourceVariant* entry = FindVariant(resource, variant);
  return entry != nullptr ? entry->DownloadRequest : nullptr;
}

void AssetsService::CancelDownload(const std::string& resource, const Variant& variant) {
  AssetsResourceVariant* entry = FindVariant(resource, variant);
  if (entry == nullptr) return;
  if (!entry->DownloadRequest) {
    if (variant) {
      Log::WarningFormat("There is no asset download request being active for the resource: {0} with variant {1}.", resource,
                         *variant);
    } else {
      Log::WarningFormat("There is no asset download request being active for the resource: {0}.", resource);
    }
    return;
  }
  // The slot is not cleared here; that is left to the callbacks of the file request. Until then
  // the variant still counts as downloading.
  if (entry->DownloadRequest->State() == AssetRequestState::Downloading) entry->DownloadRequest->CancelDownload();
}

bool AssetsService::IsResourceUpToDate(const std::string& resource, const Variant& variant) {
  AssetsResource* entry = FindResource(resource);
  AssetsResourceVariant* chosen = entry != nullptr ? FindVariant(resource, variant) : nullptr;
  if (chosen == nullptr) return false;
  // Checks the streaming assets and the cache path. A copy at the legacy path counts only after a
  // load or DownloadResource has moved it.
  return IsStreamingCopyCurrent(*chosen) || AssetsCache::IsCurrent(CachePath(*entry, *chosen), chosen->requiredVersion);
}

// Affects the cached copy only. If the streaming assets hold a current copy, the resource is still
// up to date afterwards.
void AssetsService::DeleteCachedResource(const std::string& resource, const Variant& variant) {
  AssetsResource* entry = FindResource(resource);
  AssetsResourceVariant* chosen = entry != nullptr ? FindVariant(resource, variant) : nullptr;
  if (chosen != nullptr) AssetsCache::Delete(CachePath(*entry, *chosen), true);
}

// The path is computed without looking at the disk, so a result does not mean that a file exists
// there, and no recorded extension is added.
std::string AssetsService::GetCachedResourcePath(const std::string& resource, const Variant& variant) {
  AssetsResource* entry = FindResource(resource);
  AssetsResourceVariant* chosen = entry != nullptr ? FindVariant(resource, variant) : nullptr;
  return chosen != nullptr ? AssetsCache::Absolute(CachePath(*entry, *chosen)) : std::string();
}

bool AssetsService::MoveLegacyCopy(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  const std::string legacy = LegacyPath(variant);
  const std::string target = CachePath(resource, variant);
  // The paths coincide when the server path equals "<resource>/<variant>"; then there is nothing
  // to move. An outdated legacy copy is left where it is.
  if (legacy == target || !AssetsCache::IsCurrent(legacy, variant.requiredVersion)) return false;
  Log::InfoFormat("Moving resource \"{0}\"{1} to the new path...", resource.identifier, VariantSuffix(variant));
  return AssetsCache::Move(legacy, target);
}

std::shared_ptr<AssetFileDownloadRequest> AssetsService::StartFileRequest(const std::string& url, const std::string& savePath,
                                                                          std::uint32_t version,
                                                                          AssetProgressCallback progressChangedTo,
                                                                          AssetFileCallback succeeded, AssetFileCallback failed) {
  auto request = std::make_shared<AssetFileDownloadRequest>(url, savePath, version, config_ ? config_->timeout : 60000);
  // Listed before the start, so that a callback arriving during StartDownload finds the entry to
  // remove.
  running_.push_back(request);
  std::weak_ptr<int> alive = alive_;
  // The request is captured weakly; a strong reference inside callbacks that the request itself
  // stores would keep it alive forever.
  auto finished = [this, alive, request = std::weak_ptr<AssetFileDownloadRequest>(request)] {
    if (alive.expired()) return false;
    if (auto held = request.lock()) std::erase(running_, held);
    return true;
  };
  request->StartDownload(
      std::move(progressChangedTo),
      [finished, succeeded = std::move(succeeded)](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        // The clean-up stands first in the condition so that the list entry is removed even when
        // the caller gave no callback.
        if (finished() && succeeded) succeeded(done);
      },
      [finished, failed = std::move(failed)](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        if (finished() && failed) failed(done);
      });
  return request;
}

// The callback runs before this returns, and failures report progress 1 too. The request is not
// added to the running list, as there is nothing to cancel.
void AssetsService::AnswerAtOnce(const std::string& url, const std::string& path, std::uint32_t version, bool success,
                                 int statusCode, std::string error, const AssetProgressCallback& progressChangedTo,
                                 const AssetFileCallback& callback) {
  if (progressChangedTo) progressChangedTo(1.0f);
  auto request = std::make_shared<AssetFileDownloadRequest>(url, path, version, config_ ? config_->timeout : 60000);
  request->FinishWithoutDownload(success, statusCode, std::move(error));
  if (callback) callback(request);
}

void AssetsService::DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                              AssetProgressCallback progressChangedTo, AssetFileCallback succeeded,
                                              AssetFileCallback failed) {
  if (url.empty()) {
    Log::ErrorFormat("Invalid url `{0}`.", url);
    if (progressChangedTo) progressChangedTo(1.0f);
    // There is no request to describe an empty address, so failure callbacks passed here must
    // accept null.
    if (failed) failed(nullptr);
    return;
  }
  const AssetsCache::Lookup cached = AssetsCache::GetCachedFilePathForUrl(url, resourceVersion);
  if (cached.current) {
    AssetsCache::Touch(cached.path);
    AnswerAtOnce(url, cached.path, resourceVersion, true, AssetsRequestStatusCode::Success, {}, progressChangedTo, succeeded);
    return;
  }
  Log::InfoFormat("Downloading resource \"{0}\" from remote server...", url);
  StartFileRequest(url, AssetsCache::TemporaryPath(url), resourceVersion, std::move(progressChangedTo), std::move(succeeded),
                   std::move(failed));
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) {
  return AssetsCache::GetCachedFilePathForUrl(url, resourceVersion).current;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
  AssetsCache::Delete(AssetsCache::TemporaryPath(url), true);
}

std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) {
  const std::string path = AssetsCache::TemporaryPath(url);
  const std::optional<AssetMetadata> record = AssetsCache::ReadRecord(path);
  if (!record) return std::nullopt;
  // The version is not compared, so the path of an outdated file is returned too.
  // IsTemporaryResourceUpToDate answers that question.
  return AssetsCache::Absolute(AssetsCache::DataPath(path, *record));
}

// Brings a configured variant up to date on disk without loading it into memory. The caller's
// callbacks may run before this returns when no download is needed.
void AssetsService::DownloadResource(const std::string& resource, const Variant& variant, AssetProgressCallback progressChangedTo,
                                     AssetFileCallback succeeded, AssetFileCallback failed) {
  AssetsResource* entry = FindResource(resource);
  AssetsResourceVariant* chosen = entry != nullptr ? FindVariant(resource, variant) : nullptr;
  if (chosen == nullptr) return;
  const std::string cachePath = CachePath(*entry, *chosen);
  // The result can be ignored because the next check examines the cache path, where a moved copy
  // now lies.
  MoveLegacyCopy(*entry, *chosen);
  if (IsStreamingCopyCurrent(*chosen) || AssetsCache::IsCurrent(cachePath, chosen->requiredVersion)) {
    AnswerAtOnce(DownloadUrl(*chosen), cachePath, chosen->requiredVersion, true, AssetsRequestStatusCode::Success, {},
                 progressChangedTo, succeeded);
    return;
  }
  if (chosen->DownloadRequest) {
    AnswerAtOnce(DownloadUrl(*chosen), cachePath, chosen->requiredVersion, false, AssetsRequestStatusCode::AlreadyDownloading,
                 AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::AlreadyDownloading), progressChangedTo, failed);
    return;
  }
  const std::string url = DownloadUrl(*chosen);
  if (url.empty()) return;
  // A plain request without a loaded result. It stands in the slot so that
  // GetCurrentDownloadRequest and CancelDownload can reach this download.
  auto request = std::make_shared<AssetRequest>();
  request->SetState(AssetRequestState::Downloading);
  chosen->DownloadRequest = request;
  Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource, VariantSuffix(*chosen));
  std::weak_ptr<int> alive = alive_;
  auto finish = [this, alive, resource, variant, request](const std::shared_ptr<IAssetFileDownloadRequest>& done, bool success) {
    if (alive.expired()) return;
    if (success) {
      request->SetStatusCode(AssetsRequestStatusCode::Success);
    } else if (done) {
      request->SetError(done->Error());
      request->SetStatusCode(done->StatusCode());
    }
    request->Finish(success);
    // Looked up again by name, and cleared only if the slot still belongs to this download, as in
    // DownloadThenLoad.
    if (AssetsResourceVariant* current = FindVariant(resource, variant); current && current->DownloadRequest == request)
      current->DownloadRequest.reset();
  };
  auto file = StartFileRequest(
      url, cachePath, chosen->requiredVersion,
      [request, progress = std::move(progressChangedTo)](float value) {
        // Progress goes to the tracking request first, so it is up to date when the caller's
        // callback reads it.
        request->SetProgress(value);
        if (progress) progress(value);
      },
      [finish, succeeded = std::move(succeeded)](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        // The slot is cleared before the caller is told, so its callback can start another
        // download of the same variant without being refused.
        finish(done, true);
        if (succeeded) succeeded(done);
      },
      [finish, failed = std::move(failed)](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        finish(done, false);
        if (failed) failed(done);
      });
  request->SetFileDownloadRequest(file);
}

}  // namespace framework
