/*
 * Holds the helpers the cross-promotion ad server code shares: masking and wording of log text,
 * the check on service addresses, and the request for the advertising identifier. The request
 * turns the platform's callback into a task, and its result tells "cannot answer" (no value) from
 * "answered with nothing" (an empty text).
 */
#include "src/crosspromo/vund/vund_common.hpp"

#include <memory>

#include "platform/ad_id/advertising_identifier.hpp"
#include "src/framework/io/remote_url_policy.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"
#include "src/framework/io/uri.hpp"
#include "src/framework/json/json_fields.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace crosspromo::vund {

std::string MaskAdvertisingIdentifier(std::string text, std::string_view identifier) {
  // Searching for an empty text would match at every position, so it is ruled out before the loop.
  if (identifier.empty() || identifier == kZeroAdvertisingIdentifier) return text;
  std::string masked(identifier);
  for (char& c : masked)
    if (c != '-') c = '*';
  // The mask is as long as the identifier, so the search resumes just past it: masking "ab-c" in
  // "id=ab-c" replaces at 3 with "**-*" and searches on from 7.
  for (std::size_t at = text.find(identifier); at != std::string::npos; at = text.find(identifier, at + masked.size()))
    text.replace(at, identifier.size(), masked);
  return text;
}

std::string ErrorText(const std::exception& error) {
  if (const auto* framework = dynamic_cast<const framework::FrameworkException*>(&error)) return framework->ToString();
  return error.what();
}

std::string ErrorTypeName(const std::exception& error) {
  if (const auto* framework = dynamic_cast<const framework::FrameworkException*>(&error)) return framework->TypeName();
  return framework::CppTypeName(typeid(error));
}

std::optional<std::string> ServiceAddress(const std::string& serviceUrl, std::string_view path) {
  if (!framework::IsAllowedRemoteUrl(serviceUrl)) return std::nullopt;
  return framework::Uri::WithPath(serviceUrl, path);
}

framework::Task<std::optional<std::string>> RequestAdvertisingIdentifier(bool logAnswer) {
  framework::TaskSource<std::optional<std::string>> source;
  framework::Task<std::optional<std::string>> task = source.GetTask();
  // The platform may answer on any thread, and only its first answer counts; the task is
  // completed on the main thread.
  auto pending = std::make_shared<framework::TaskSource<std::optional<std::string>>>(source);
  // The callback owns a shared copy of the source, so it can complete the task after this function
  // has returned.
  const bool served = platform::AdvertisingIdentifier::RequestAdvertisingIdentifierAsync(
      [pending, logAnswer](const platform::AdvertisingIdentifierInfo& info) {
        framework::ThreadUtility::ExecuteOnMainThread([pending, logAnswer, info] {
          if (logAnswer) {
            framework::Log::InfoFormat("[vund] Advertising identifier: {0}, tracking enabled: {1}, error: {2}",
                                       MaskAdvertisingIdentifier(info.advertisingIdentifier, info.advertisingIdentifier),
                                       info.trackingEnabled ? "True" : "False", info.error);
          }
          pending->SetResult(std::optional<std::string>(info.advertisingIdentifier));
        });
      });
  // No answer will come in this case, so the task is completed here; otherwise a caller awaiting
  // it would never resume.
  if (!served) source.SetResult(std::optional<std::string>());
  return task;
}

}  // namespace crosspromo::vund
