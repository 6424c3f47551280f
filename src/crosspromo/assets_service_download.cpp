#include "src/crosspromo/assets_service_download.hpp"

namespace crosspromo {

TemporaryResourceDownload AssetsServiceDownload() { return {}; }

}  // namespace crosspromo
