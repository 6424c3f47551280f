/*
 * Adapts the assets service's request callbacks to the address and path callbacks the download
 * manager expects.
 */
#include "src/crosspromo/assets_service_download.hpp"

#include <memory>

#include "src/framework/assets/asset_file_download_request.hpp"
#include "src/framework/assets/assets_service_interface.hpp"
#include "src/framework/core/core.hpp"

namespace crosspromo {

TemporaryResourceDownload AssetsServiceDownload() {
  // The empty function makes the manager's `HasDownloader` false.
  if (framework::Core::Assets() == nullptr) return {};
  return [](const std::string& url, std::function<void(const std::string&, const std::string&)> succeeded,
            std::function<void(const std::string&)> failed) {
    // Looked up again on each call, since the returned function may outlive the service.
    framework::IAssetsService* assets = framework::Core::Assets();
    if (assets == nullptr) return;  // the slot stays taken, as without a service
    assets->DownloadTemporaryResource(
        url, 1, {},
        [succeeded](const std::shared_ptr<framework::IAssetFileDownloadRequest>& request) {
          // The manager finds its record by this address, so it has to equal the one it asked for.
          succeeded(request->FileUrl(), request->DestinationPath());
        },
        [failed, url](const std::shared_ptr<framework::IAssetFileDownloadRequest>& request) {
          // The request may be null here; the captured `url` then names the failed file.
          failed(request ? request->FileUrl() : url);
        });
  };
}

}  // namespace crosspromo
