/*
 * Turns the configured view list into consent requests and writes the answers back through the
 * status controller. A request waits for the stores, records the current statuses, shows the
 * matching views one by one, and applies the collected answers only after the last view has
 * answered. The recorded statuses are both what the views display and the baseline that decides
 * which answers count as changes. Requests suspend while a view is open, so they work on local
 * copies and test `alive_` before touching members again. Initialization has to come first, since
 * without a controller requests end in an error and statuses read as Unknown.
 */
#include "src/framework/consent/consent_service.hpp"

#include <algorithm>
#include <exception>

#include "src/framework/config/config_tools.hpp"
#include "src/framework/consent/consent_config_node.hpp"
#include "src/framework/json/invalid_json_format_exception.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework {

namespace {

constexpr const char* kService = "ConsentService";

// Clears the bits of `removed`: asking for 3 with only 1 supported gives 3 & ~1 = 2, so Analytics
// is the part left over.
ConsentType Without(ConsentType mask, ConsentType removed) { return mask & ~removed; }

std::string DescribeResult(ConsentType types, const std::string& viewName, const ConsentViewResult& result) {
  std::string text = std::string(kService) + " " + "AskForConsentAsync" + " for type " + EnumToString(types) + " using view " +
                     viewName + ". Result is ";
  if (result.HasError()) return text + "an error: '" + result.Error + "'.";
  for (const ConsentState& state : result.ConsentsStates)
    text += "\n" + EnumToString(state.consentType) + " : " + EnumToString(state.consentStatus);
  return text;
}

// Waits for the status stores; false when they can no longer become ready.
Task<bool> WaitForStores(ConsentStatusController& controller) {
  try {
    // A failed wait becomes `false`, so callers have one test to make and need no exception
    // handling of their own.
    co_await controller.WaitForInitialization();
  } catch (const std::exception&) {
    co_return false;
  }
  co_return true;
}

// Shows `view`; an answer that can never come (the view dropped its answer) is an error.
Task<ConsentViewResult> ShowView(std::shared_ptr<IConsentView> view, std::vector<ConsentState> states) {
  try {
    // `view` and `states` are taken by value, so the coroutine owns them for as long as the view
    // stays open.
    co_return co_await view->Show(std::move(states));
  } catch (const std::exception& error) {
    co_return ConsentViewResult::FromError(std::string("Consent view failed: ") + error.what());
  }
}

}  // namespace

ConsentService::ConsentService() = default;
// Destruction frees `alive_`; suspended requests see their weak pointer expire and stop using the
// service.
ConsentService::~ConsentService() = default;

const TypeInfo* ConsentService::ResolveViewType(const std::string& name) const {
  const TypeInfo* type = TypeRegistry::Instance().FindIncludingFormerNames(name);
  // Checking creatability and the interface here lets bad names be reported during initialization
  // instead of when a user is about to be asked.
  if (type == nullptr || !type->CanCreate() || !type->IsAssignableTo(typeid(IConsentView))) return nullptr;
  return type;
}

void ConsentService::InitializeService() {
  std::shared_ptr<Config> config = ConfigTools::TryLoadConfig();
  if (!config || !config->ContainsPropertyTreeKey(ConsentConfigNode::kKey)) {
    Log::ErrorFormat("'{0}' is not set up. This is required for {1} to work.", "ConsentConfigNode", kService);
    // Leaving here on a first initialization keeps `controller_` null, which the other methods
    // check for.
    return;
  }
  auto node = config->GetDeserializedPropertyTree<ConsentConfigNode>(ConsentConfigNode::kKey);

  controller_ = std::make_unique<ConsentStatusController>(node->consentStatusDataTypeName);
  // The controller raises this event only for the advertising identifier, whose status the
  // platform can change by itself. Changes to the other kinds are announced by ApplyStates.
  controllerChanged_ = controller_->ConsentStatusChanged().Subscribe(
      [this](ConsentType type, ConsentStatus status) { changed_.Raise(type, status); });

  consentViewsInfo_.clear();
  supportedConsentTypes_ = ConsentType::None;
  ConsentType automaticMask = ConsentType::None;
  for (const ConsentTypeViewConfiguration& configuration : node->consentTypeViewConfigurations) {
    // Collected before the view name is resolved, so a kind whose view is not found is still
    // requested and AskForConsentAsync reports it as unsupported.
    if (configuration.askForConsentAutomatically && !configuration.consentViewTypeName.empty())
      automaticMask |= configuration.consentType;
    const TypeInfo* viewType = ResolveViewType(configuration.consentViewTypeName);
    if (viewType == nullptr) {
      Log::ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", kService, configuration.consentViewTypeName,
                       "ConsentConfigNode");
      continue;
    }
    // Compares resolved types, not the configured text. Entries for kinds 1 and 2 that resolve to
    // the same type become one entry with mask 3, and the user sees that view once.
    auto same = std::find_if(consentViewsInfo_.begin(), consentViewsInfo_.end(),
                             [viewType](const ViewEntry& entry) { return entry.viewType == viewType; });
    if (same != consentViewsInfo_.end()) {
      same->consentTypes |= configuration.consentType;
    } else {
      consentViewsInfo_.push_back(ViewEntry{viewType, configuration.consentType});
    }
    supportedConsentTypes_ |= configuration.consentType;
  }
  // Sorting follows the merge because merging can move an entry forward. A view for Analytics and
  // AdvertisingIdentifier ranks 1, its best kind, and comes before an Over16YearsOld view at 3.
  // The stable sort keeps configuration order between equal ranks.
  std::stable_sort(consentViewsInfo_.begin(), consentViewsInfo_.end(), [](const ViewEntry& a, const ViewEntry& b) {
    return ConsentPriorityIndex(a.consentTypes) < ConsentPriorityIndex(b.consentTypes);
  });
  // Stays null when the name is empty or not found; OpenConsentManagementAsync then answers with
  // an error.
  consentConfigurationView_ = nullptr;
  if (!node->consentManagementViewTypeName.empty()) {
    consentConfigurationView_ = ResolveViewType(node->consentManagementViewTypeName);
    if (consentConfigurationView_ == nullptr) {
      Log::ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", kService, node->consentManagementViewTypeName,
                       "ConsentConfigNode");
    }
  }
  // Runs last because the request depends on the sorted view list and the supported kinds built
  // above.
  AskForConsentAutomatically(automaticMask, !node->consentTypeViewConfigurations.empty());
}

void ConsentService::DeinitializeService() {
  // A request already under way continues on its own copy of this list. New requests for a kind
  // are refused, as no kind is supported any more, while the controller stays and statuses can
  // still be read and set.
  consentViewsInfo_.clear();
  supportedConsentTypes_ = ConsentType::None;
  controllerChanged_.Reset();
}

Task<void> ConsentService::AskForConsentAutomatically(ConsentType automaticMask, bool hasMask) {
  // Taken before the first suspension, while the service surely exists.
  std::weak_ptr<int> alive = alive_;
  Log::InfoFormat("{0} {1}", kService, "AskForConsentAutomatically");
  if (!controller_) co_return;
  if (!co_await WaitForStores(*controller_) || alive.expired()) co_return;
  ConsentType toAsk = ConsentType::None;
  for (ConsentType single : kSingleConsentTypes) {
    // Without any view configuration the mask is ignored and each kind is considered.
    if (hasMask && !HasAnyFlag(automaticMask, single)) continue;
    // Statuses are read after the wait, since a store that is not ready could report Unknown for a
    // kind already decided. With mask 3 and PrivacyPolicy Granted, only Analytics (2) is asked
    // for.
    if (controller_->GetConsentStatus(single) == ConsentStatus::Unknown) toAsk |= single;
  }
  if (toAsk != ConsentType::None) co_await AskForConsentAsync(toAsk);
}

std::vector<ConsentState> ConsentService::RecordStatuses() {
  std::vector<ConsentState> recorded;
  for (ConsentType single : kSingleConsentTypes) recorded.push_back({single, controller_->GetConsentStatus(single)});
  return recorded;
}

bool ConsentService::ApplyStates(const std::vector<ConsentState>& states, const std::vector<ConsentState>& recorded,
                                 const char* method) {
  bool changed = false;
  for (const ConsentState& state : states) {
    // None and combined masks are skipped, because a status belongs to exactly one kind.
    if (!IsSingleConsentType(state.consentType)) continue;
    ConsentStatus before = ConsentStatus::Unknown;
    for (const ConsentState& old : recorded)
      if (old.consentType == state.consentType) before = old.consentStatus;
    // Compares with the status from before the view opened, so confirming an unchanged choice
    // writes and announces nothing.
    if (state.consentStatus == before) continue;
    // Without a status store this write is dropped and the read-back below gives Unknown, so a
    // Granted answer is not announced either.
    controller_->SetConsentStatus(state.consentType, state.consentStatus);
    // A kind the stores refuse to change (the advertising identifier) is not announced.
    if (controller_->GetConsentStatus(state.consentType) != state.consentStatus) continue;
    Log::InfoFormat("{0} {1} consent type '{2}' status changed from '{3}' to '{4}'.", kService, method, state.consentType, before,
                    state.consentStatus);
    // Raised after the write, so a subscriber that calls GetConsentStatus already gets the new
    // value.
    changed_.Raise(state.consentType, state.consentStatus);
    changed = true;
  }
  // One save covers the whole batch, and none happens when nothing changed.
  if (changed) controller_->SaveConsentStatuses();
  return changed;
}

Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType type) {
  std::weak_ptr<int> alive = alive_;
  // A request is refused whole if even one of its kinds has no view; the supported rest is not
  // asked for.
  if (Without(type, supportedConsentTypes_) != ConsentType::None || !controller_) {
    Log::ErrorFormat(
        "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent views for "
        "missing types in '{4}'.",
        kService, "AskForConsentAsync", type, supportedConsentTypes_, "ConsentConfigNode");
    co_return ConsentViewResult::FromError("Unable to ask for consent. Unsupported consent type.");
  }
  if (!co_await WaitForStores(*controller_) || alive.expired()) {
    co_return ConsentViewResult::FromError("Consent statuses are not available.");
  }
  // Recorded once for the whole request: a later view shows the statuses from before it, not the
  // answers of earlier views.
  const std::vector<ConsentState> recorded = RecordStatuses();
  // The copy keeps the loop valid if the service is deinitialized, and the member list cleared,
  // while a view is open.
  const std::vector<ViewEntry> entries = consentViewsInfo_;
  std::vector<ConsentState> collected;
  for (const ViewEntry& entry : entries) {
    // One shared kind is enough. A request for Analytics (2) opens a view configured for 3, which
    // then also shows PrivacyPolicy.
    if (!HasAnyFlag(entry.consentTypes, type)) continue;
    const std::string& viewName = entry.viewType->FullName();
    Log::InfoFormat("{0} {1} for type {2} using view {3}.", kService, "AskForConsentAsync", entry.consentTypes, viewName);
    std::shared_ptr<IConsentView> view = entry.viewType->CreateAs<IConsentView>();
    // The view must support all the kinds configured for it: support for 2 against a configured 3
    // gives 2 != 3 and fails. Returning here also discards the answers of earlier views.
    if (!view || (view->SupportedConsentTypes() & entry.consentTypes) != entry.consentTypes) {
      Log::ErrorFormat(
          "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix configuration in '{5}'.",
          kService, "AskForConsentAsync", viewName, entry.consentTypes, type, "ConsentConfigNode");
      co_return ConsentViewResult::FromError("Configuration error. Invalid consent type for view.");
    }
    std::vector<ConsentState> shown;
    for (ConsentType single : kSingleConsentTypes) {
      if (!HasAnyFlag(entry.consentTypes, single)) continue;
      for (const ConsentState& state : recorded)
        if (state.consentType == single) shown.push_back(state);
    }
    ConsentViewResult result = co_await ShowView(view, std::move(shown));
    // The service is gone, so the answer goes back to the caller without being stored.
    if (alive.expired()) co_return result;
    Log::Info(DescribeResult(entry.consentTypes, viewName, result));
    // An error ends the request with nothing applied, not even what earlier views answered.
    if (result.HasError()) co_return result;
    collected.insert(collected.end(), result.ConsentsStates.begin(), result.ConsentsStates.end());
  }
  ApplyStates(collected, recorded, "AskForConsentAsync");
  co_return ConsentViewResult::FromStates(std::move(collected));
}

Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
  std::weak_ptr<int> alive = alive_;
  if (consentConfigurationView_ == nullptr || !controller_) {
    co_return ConsentViewResult::FromError("Configuration consent view is not configured.");
  }
  const TypeInfo* viewType = consentConfigurationView_;
  if (!co_await WaitForStores(*controller_) || alive.expired()) {
    co_return ConsentViewResult::FromError("Consent statuses are not available.");
  }
  // The management view receives all five kinds, including those no configured view supports.
  const std::vector<ConsentState> recorded = RecordStatuses();
  std::shared_ptr<IConsentView> view = viewType->CreateAs<IConsentView>();
  if (!view) co_return ConsentViewResult::FromError("Configuration consent view is not configured.");
  ConsentViewResult result = co_await ShowView(view, recorded);
  if (alive.expired()) co_return result;
  // An error result leaves the stored statuses as they were.
  if (!result.HasError()) ApplyStates(result.ConsentsStates, recorded, "OpenConsentManagementAsync");
  co_return result;
}

ConsentStatus ConsentService::GetConsentStatus(ConsentType type) {
  // A mask such as 3 equals none of the single kinds 1, 2, 4, 8 and 16, and two kinds could have
  // different statuses.
  if (!IsSingleConsentType(type)) {
    Log::WarningFormat("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.", kService,
                       "GetConsentStatus", "consentType");
    return ConsentStatus::Unknown;
  }
  return controller_ ? controller_->GetConsentStatus(type) : ConsentStatus::Unknown;
}

void ConsentService::SetConsentStatus(ConsentType type, ConsentStatus status) {
  if (!controller_) return;
  // Splits the mask because the controller works on one kind at a time: 6 sets Analytics, then
  // Profiling.
  for (ConsentType single : kSingleConsentTypes)
    if (HasAnyFlag(type, single)) controller_->SetConsentStatus(single, status);
}

}  // namespace framework
