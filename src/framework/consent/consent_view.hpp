#pragma once

#include <vector>

#include "src/framework/consent/consent_types.hpp"
#include "src/framework/threading/task.hpp"

namespace framework {

// A consent pop-up. A view is created by type name for every request and shown once with the
// current states of the kinds it asks for; its task ends with the user's decisions (or an
// error) on the main thread.
class IConsentView {
 public:
  virtual ~IConsentView() = default;
  [[nodiscard]] virtual ConsentType SupportedConsentTypes() const = 0;
  virtual Task<ConsentViewResult> Show(std::vector<ConsentState> consentsStates) = 0;
};

}  // namespace framework
