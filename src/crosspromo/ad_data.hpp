#pragma once

#include <string>

namespace crosspromo {

// One ad of a placement queue, with the local copies of its files once downloaded.
struct AdData {
  std::string internalIdentifier;  // the promoted app's identifier
  std::string name;
  std::string remoteHostAssetUrl;     // may be empty
  std::string remoteContentAssetUrl;  // may be empty
  std::string impressionUrl;
  std::string clickUrl;
  std::string localContentAssetUrl;  // absolute path, empty until downloaded
  std::string localHostAssetUrl;     // absolute path, empty until downloaded
  std::string creationId;
  std::string mediaType;

  [[nodiscard]] bool HostAssetReady() const { return remoteHostAssetUrl.empty() || !localHostAssetUrl.empty(); }
  [[nodiscard]] bool ContentAssetReady() const { return remoteContentAssetUrl.empty() || !localContentAssetUrl.empty(); }
};

}  // namespace crosspromo
