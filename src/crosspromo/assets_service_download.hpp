#pragma once

#include "src/crosspromo/assets_download_manager.hpp"

namespace crosspromo {

// Fetches ad files into the assets service's temporary cache (version 1, no progress), or
// nothing when no assets service is installed.
[[nodiscard]] TemporaryResourceDownload AssetsServiceDownload();

}  // namespace crosspromo
