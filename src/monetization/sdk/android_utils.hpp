#pragma once

#include <memory>

#include "platform/native/native_value.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

// Questions about the device and the build, asked of the maker's utility class.
class AndroidUtils {
 public:
  enum class Storefront { GooglePlayStore = 0, HuaweiAppGallery = 1 };

  // Whether the device has only the phone maker's services (which switches every analytics
  // path off): the utility class's answer, or the local "FORCE_HMS" lower-cased equal to
  // "true". Computed once per run.
  static bool IsHmsOnly();
  // `HuaweiAppGallery` when the application identifier ends with ".huawei".
  static Storefront GetCurrentStorefront();
  // An `android.os.Bundle` with every pair whose value is not empty, put by its exact type;
  // values of other types are left out. Null when no bundle can be made.
  static std::shared_ptr<platform::NativeObject> CreateAndroidBundleFromDictionary(const EventParameters& parameters);
  // The maker's utility object (its class's static "instance"); null when the class is
  // missing. Platform errors propagate.
  static std::shared_ptr<platform::NativeObject> UtilityObject();

  static void ResetForTests();

 private:
  static bool hmsOnlyCached_;
  static bool hmsOnlyValue_;
};

}  // namespace sdk
