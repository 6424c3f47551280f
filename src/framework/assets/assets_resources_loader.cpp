// The load requests of the assets service: download when needed, then load into memory.
#include <memory>
#include <string>

#include "engine/assets/asset_bundle.hpp"
#include "engine/core/routine.hpp"
#include "src/framework/assets/asset_file_download_request.hpp"
#include "src/framework/assets/assets_cache.hpp"
#include "src/framework/assets/assets_request_status_code.hpp"
#include "src/framework/assets/assets_service.hpp"
#include "src/framework/assets/load_requests.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

namespace {

constexpr const char* kAlreadyDownloading =
    "Another request is already downloading the resource variant. Check if any request is downloading the variant before "
    "starting the download. ";
constexpr const char* kBundleMissing = "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.";

// Fails the request if the load ends without finishing it (its routine was dropped, as at
// shut-down).
struct FinishOnExit {
  // Shared ownership keeps the request alive until the routine's frame is destroyed, even if the
  // caller drops it.
  std::shared_ptr<BundleRequest> request;
  ~FinishOnExit() {
    // After a normal end the request is done and this destructor changes nothing, so the first
    // outcome stands.
    if (request->IsDone()) return;
    request->SetProgress(0.0f);
    request->SetBundle(nullptr);
    request->SetError("The asset bundle load was abandoned.");
    request->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
    request->Finish(false);
  }
};

// Loads one bundle across frames. Both parameters are taken by value because the routine outlives
// the call that created it, and references would dangle after the first suspension.
engine::Routine LoadBundleFromFile(std::shared_ptr<BundleRequest> request, std::string path) {
  FinishOnExit guard{request};
  std::unique_ptr<engine::AssetBundleCreateRequest> load = engine::AssetBundle::LoadFromFileAsync(path);
  while (!load->IsDone()) {
    if (Core::IsShuttingDown()) {
      // The request is about to fail and will not receive the bundle, so one that already exists
      // is unloaded here instead of being left behind.
      if (load->Bundle()) load->Bundle()->Unload(true);
      co_return;  // the guard fails the request
    }
    // One step per frame: the load advances, its progress is published, then the routine yields
    // until the next frame. Without the yield the loop would hold up the frame until the bundle
    // was loaded.
    load->Step();
    request->SetProgress(load->Progress());
    co_await engine::NextFrame{};
  }
  if (!load->Bundle()) {
    request->SetError(kBundleMissing);
    request->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
  } else {
    request->SetBundle(load->Bundle());
    request->SetStatusCode(AssetsRequestStatusCode::Success);
  }
  // Both branches share this call, and the status code decides the result. Any new branch must
  // therefore set a status before reaching it.
  request->Finish(request->StatusCode() == AssetsRequestStatusCode::Success);
}

}  // namespace

// A host given through UseHost wins over the facade's. The facade is asked only once it is set up;
// before that the result is null, which LoadResourceFromFile turns into a failed request.
IComponentHostService* AssetsService::Host() const {
  if (host_ != nullptr) return host_;
  return Core::IsSetUp() ? Core::ComponentHost() : nullptr;
}

// The returned request can already be finished: a texture found in streaming assets or the cache
// is read and decoded within this call.
std::shared_ptr<TextureRequest> AssetsService::LoadTexture(const std::string& resource, const Variant& variant,
                                                           TextureRequestCallback ended, TextureRequestCallback progressUpdated) {
  auto request = TextureRequest::Make(std::move(ended), std::move(progressUpdated));
  LoadConfigured(request, resource, variant, false);
  return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundle(const std::string& resource, const Variant& variant,
                                                         BundleRequestCallback ended, BundleRequestCallback progressUpdated) {
  auto request = BundleRequest::Make(std::move(ended), std::move(progressUpdated));
  LoadConfigured(request, resource, variant, true);
  return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                                    TextureRequestCallback ended,
                                                                    TextureRequestCallback progressUpdated) {
  auto request = TextureRequest::Make(std::move(ended), std::move(progressUpdated));
  LoadTemporary(request, url, resourceVersion);
  return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                                  BundleRequestCallback ended,
                                                                  BundleRequestCallback progressUpdated) {
  auto request = BundleRequest::Make(std::move(ended), std::move(progressUpdated));
  LoadTemporary(request, url, resourceVersion);
  return request;
}

// Tries the sources from cheapest to dearest: a bundle already in memory, the streaming assets
// copy, the cache (including a copy at the legacy path), and last a download.
void AssetsService::LoadConfigured(const std::shared_ptr<AssetRequest>& request, const std::string& resource,
                                   const Variant& variant, bool bundle) {
  AssetsResource* entry = FindResource(resource);
  AssetsResourceVariant* chosen = entry != nullptr ? FindVariant(resource, variant) : nullptr;
  if (chosen == nullptr) return;
  const std::string suffix = VariantSuffix(*chosen);
  if (bundle && !chosen->resourceName.empty()) {
    // A bundle that is loaded already is handed out again, since loading its file a second time
    // may fail, as the text of kBundleMissing warns.
    if (std::shared_ptr<engine::AssetBundle> loaded = engine::AssetBundle::FindLoaded(chosen->resourceName)) {
      Log::InfoFormat("Loading asset bundle \"{0}\" from memory...", chosen->resourceName);
      // The cast holds because only LoadBundle passes true for the flag, and it passes a
      // BundleRequest. Another caller must keep the two in step.
      auto& bundleRequest = static_cast<BundleRequest&>(*request);
      bundleRequest.SetBundle(loaded);
      bundleRequest.Finish(true);
      return;
    }
  }
  if (IsStreamingCopyCurrent(*chosen)) {
    // With required version 3, a streaming copy of version 3 loads silently, version 5 loads with
    // this warning, and version 2 does not get here but falls through to the cache.
    if (chosen->versionInStreamingAssets > chosen->requiredVersion) {
      Log::WarningFormat(
          "Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause unexpected error in future "
          "updates.",
          resource, suffix);
    }
    Log::InfoFormat("Loading resource \"{0}\"{1} from streaming assets...", resource, suffix);
    LoadResourceFromFile(request, FileUtility::GetGlobalPathToFile(chosen->streamingAssetsPath, TargetDirectory::StreamingAssets));
    return;
  }
  const std::string cachePath = CachePath(*entry, *chosen);
  // The legacy copy is tried first. A successful move puts a file of sufficient version at the
  // cache path, so the second check is skipped; otherwise the cache path is judged on its own.
  if (!MoveLegacyCopy(*entry, *chosen) && !AssetsCache::IsCurrent(cachePath, chosen->requiredVersion)) {
    // A variant has one download slot. A second load is refused instead of joining the running
    // download.
    if (chosen->DownloadRequest) {
      request->SetStatusCode(AssetsRequestStatusCode::AlreadyDownloading);
      request->SetError(kAlreadyDownloading);
      request->SetState(AssetRequestState::Idle);
      request->Finish(false);
      return;
    }
    const std::string url = DownloadUrl(*chosen);
    if (url.empty()) return;
    Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource, suffix);
    // The slot is filled before the download starts, so that a callback arriving during the start
    // finds the request there and can clear it.
    chosen->DownloadRequest = request;
    DownloadThenLoad(request, url, cachePath, chosen->requiredVersion, std::make_pair(resource, variant));
    return;
  }
  Log::InfoFormat("Loading resource \"{0}\"{1} from local cache...", resource, suffix);
  const std::optional<AssetMetadata> record = AssetsCache::ReadRecord(cachePath);
  // The record tells where the data file lies. Without one the plain cache path is used.
  LoadResourceFromFile(request, AssetsCache::Absolute(record ? AssetsCache::DataPath(cachePath, *record) : cachePath));
}

void AssetsService::LoadTemporary(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                                  std::uint32_t resourceVersion) {
  const AssetsCache::Lookup cached = AssetsCache::GetCachedFilePathForUrl(url, resourceVersion);
  if (cached.current) {
    // Records the use, because CleanCache deletes temporary files by their last access.
    AssetsCache::Touch(cached.path);
    Log::InfoFormat("Will load resource '{0}' from local cache under path '{1}'.", url, cached.path);
    LoadResourceFromFile(request, AssetsCache::Absolute(cached.path));
    return;
  }
  Log::InfoFormat("Will download resource '{0}' from remote server.", url);
  // No variant is passed, so this download occupies no slot and a parallel load of the same
  // address is not refused here.
  DownloadThenLoad(request, url, AssetsCache::TemporaryPath(url), resourceVersion, std::nullopt);
}

// Downloads to savePath and, on success, passes the file to LoadResourceFromFile. The variant is
// given by name for configured resources, whose slot must be freed at the end, and is empty for
// temporary ones.
void AssetsService::DownloadThenLoad(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                                     const std::string& savePath, std::uint32_t version,
                                     std::optional<std::pair<std::string, Variant>> variant) {
  request->SetState(AssetRequestState::Downloading);
  // The callbacks can outlive the service. They hold this token weakly and must test it before
  // touching any member through the captured pointer.
  std::weak_ptr<int> alive = alive_;
  auto unregister = [this, alive, request, variant] {
    if (alive.expired() || !variant) return;
    // The variant is looked up again by name, as the config may have changed since the start. The
    // slot is cleared only if it still holds this request, so a newer download keeps its
    // registration.
    if (AssetsResourceVariant* current = FindVariant(variant->first, variant->second);
        current != nullptr && current->DownloadRequest == request)
      current->DownloadRequest.reset();
  };
  auto file = StartFileRequest(
      url, savePath, version, [request](float progress) { request->SetProgress(progress); },
      [this, alive, request, unregister](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        if (alive.expired()) return;
        // The slot is freed before the request finishes, so whoever reacts to the outcome can
        // start a new download of the variant.
        unregister();
        // A cancelled request has finished already; its late download changes nothing.
        if (request->IsDone()) return;
        LoadResourceFromFile(request, done->DestinationPath());
      },
      [alive, request, unregister](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        if (alive.expired()) return;
        unregister();
        if (request->IsDone()) return;
        request->SetError(done->Error());
        request->SetStatusCode(done->StatusCode());
        request->SetState(AssetRequestState::Idle);
        request->Finish(false);
      });
  request->SetFileDownloadRequest(file);
}

// Textures are read and decoded before this returns, while bundles continue in a routine on the
// host. The request's dynamic type selects the path.
void AssetsService::LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& absolutePath) {
  request->SetState(AssetRequestState::Loading);
  if (auto texture = std::dynamic_pointer_cast<TextureRequest>(request)) {
    const std::optional<std::vector<std::uint8_t>> bytes = FileUtility::ReadBinaryFile(absolutePath, TargetDirectory::Global);
    // An unreadable file and undecodable bytes both end as null here and are reported with the
    // same error.
    std::shared_ptr<engine::Texture2D> decoded = bytes ? DecodeTexture(*bytes) : nullptr;
    if (decoded) {
      texture->SetLoadedTexture(std::move(decoded));
      Log::InfoFormat("Loaded Texture from path {0}.", absolutePath);
      texture->SetStatusCode(AssetsRequestStatusCode::Success);
      texture->Finish(true);
    } else {
      texture->SetError("Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
      texture->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
      texture->Finish(false);
    }
    return;
  }
  if (auto bundle = std::dynamic_pointer_cast<BundleRequest>(request)) {
    IComponentHostService* host = Host();
    if (host == nullptr || host->StartRoutine(LoadBundleFromFile(bundle, absolutePath)).IsNull()) {
      // By the time a null handle comes back, the routine or its guard may have finished the
      // request already. The check keeps that outcome from being overwritten.
      if (!bundle->IsDone()) {
        bundle->SetError("There is no component host to load the asset bundle on.");
        bundle->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
        bundle->Finish(false);
      }
    }
    return;
  }
  // The state is put back before the error is reported, so the request does not stay in Loading.
  request->SetState(AssetRequestState::Idle);
  Exceptions::Throw(ArgumentException(Format("Unsupported AssetRequest type: {0}.", "Orvantis.Assets.AssetRequest")));
}

}  // namespace framework
