/*
 * Fills a TypeRegistry with the framework's interfaces, classes, base relations and service
 * settings, so that types can be found by name and by base type. RegisterFrameworkTypes runs the
 * helpers in a fixed order: base contracts, facade services, logging, the remote-config and
 * metadata types, consent, and last the names of classes that log. Because searches follow
 * registration order, moving a line can change behaviour as well as layout. The names are matched
 * as text against configurations and other registrations, so they must be changed together with
 * whatever refers to them.
 */
#include "src/framework/activity/activity_service.hpp"
#include "src/framework/assets/asset_file_download_request.hpp"
#include "src/framework/assets/asset_request.hpp"
#include "src/framework/assets/assets_cache.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/config/property_tree.hpp"
#include "src/framework/consent/consent_status_controller.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/core/core_initializer.hpp"
#include "src/framework/io/file_download_request.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/io/http_client.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/json/json_descriptor.hpp"
#include "src/framework/logging/logger.hpp"
#include "src/framework/native/native_proxy_utility.hpp"
#include "src/framework/reflection/reflection_utility.hpp"
#include "src/framework/text/text_utility.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/threading/worker_pool.hpp"
#include "src/framework/util/performance.hpp"
#include "src/framework/util/semaphore.hpp"
#include "src/framework/assets/assets_service.hpp"
#include "src/framework/consent/advertising_identifier_status_data.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/consent/consent_status_data.hpp"
#include "src/framework/consent/consent_view.hpp"
#include "src/framework/consent/privacy_policy_view.hpp"
#include "src/framework/core/core_service.hpp"
#include "src/framework/core/facade_services.hpp"
#include "src/framework/core/plugins_remote_config_handler.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/framework/input/input_service.hpp"
#include "src/framework/logging/logger_configurator_service.hpp"
#include "src/framework/logging/logger_output.hpp"
#include "src/framework/metadata/application_metadata_service.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework {

namespace {

// Ends with the separator, since KeyOf adds none of its own.
constexpr const char* kServicesConfig = "servicesFacade/servicesConfig/";

// KeyOf("dataServiceType") gives "servicesFacade/servicesConfig/dataServiceType".
std::string KeyOf(const char* name) { return std::string(kServicesConfig) + name; }

// Declares the roots of the service hierarchy. A class that lists CoreService as its base reaches
// ICoreServiceBase through ICoreService, so the concrete services need not repeat those
// interfaces.
void RegisterServiceContracts(TypeRegistry& registry) {
  registry.RegisterInterface<ICoreServiceBase>("Orvantis.ICoreServiceBase");
  registry.RegisterInterface<ICoreService>("Orvantis.ICoreService").Base<ICoreServiceBase>();
  registry.RegisterInterface<IAsyncCoreService>("Orvantis.IAsyncCoreService").Base<ICoreServiceBase>();
  registry.Register<CoreService>("Orvantis.CoreService").Base<ICoreService>();
  // An asynchronous service is both an ICoreService and an IAsyncCoreService, so a search for
  // either contract can find it.
  registry.Register<AsyncCoreService>("Orvantis.AsyncCoreService").Base<ICoreService>().Base<IAsyncCoreService>();
}

// The facade's keyed services. Their order is the order the facade starts them in when no
// dependency says otherwise: the logger settings first, so they govern every later message,
// then the host that runs main-thread callbacks.
void RegisterFacadeServices(TypeRegistry& registry) {
  // Each entry in this group ties an interface to a configuration key and to the name of an
  // implementing class. An interface added in the middle shifts the default start order of those
  // after it.
  registry.RegisterInterface<ILoggerConfiguratorService>("Orvantis.FilteredLoggerConfigurator.ILoggerConfiguratorService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("loggerConfiguratorServiceType"), LoggerConfiguratorService::kTypeName)
      .FailCoreInitializationOnServiceInitializationFail();
  registry.RegisterInterface<IComponentHostService>("Orvantis.IComponentHostService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("componentHostServiceType"), ComponentHostService::kTypeName)
      .FailCoreInitializationOnServiceInitializationFail();
  // Third in line, so without other dependencies it starts after logging and the callback host and
  // before the remaining services.
  registry.RegisterInterface<IDataService>("Orvantis.Data.IDataService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("dataServiceType"), "Orvantis.Data.DataService")
      .FailCoreInitializationOnServiceInitializationFail();
  // The one entry in this group that does not ask for core initialisation to fail when the service
  // fails to initialise.
  registry.RegisterInterface<IPluginsService>("Orvantis.IPluginsService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("pluginsServiceType"), "Orvantis.TestPlugins.TestPluginsService");
  // The key says "Module" where most of its neighbours say "Service". Configurations are written
  // with this spelling, so it must not be evened out.
  registry.RegisterInterface<IActivityService>("Orvantis.IActivityService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("activityModuleType"), "Orvantis.ActivityService")
      .FailCoreInitializationOnServiceInitializationFail();
  registry.RegisterInterface<IStoreService>("TirnaStore.IStoreService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("storeServiceType"), "TirnaStore.StoreService")
      .FailCoreInitializationOnServiceInitializationFail();
  registry.RegisterInterface<IStateService>("Orvantis.States.IStateService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("stateServiceType"), "Orvantis.States.StateService")
      .FailCoreInitializationOnServiceInitializationFail();
  // Another "Module" key; the interface name and the class name still follow the service pattern.
  registry.RegisterInterface<IUIService>("Orvantis.UI.IUIService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("uiModuleType"), "Orvantis.UI.UIService")
      .FailCoreInitializationOnServiceInitializationFail();
  registry.RegisterInterface<ILocalizationService>("Orvantis.Localization.ILocalizationService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("localizationServiceType"), "Orvantis.Localization.LocalizationService")
      .FailCoreInitializationOnServiceInitializationFail();
  // The class name is written out here, while the class itself is registered below under
  // InputService::kTypeName. A change to that constant has to be made here too.
  registry.RegisterInterface<IInputService>("Orvantis.Input.IInputService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("inputServiceType"), "Orvantis.Input.InputService")
      .FailCoreInitializationOnServiceInitializationFail();
  registry.RegisterInterface<IAudioService>("Orvantis.Audio.IAudioService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("audioServiceType"), "Orvantis.Audio.AudioService")
      .FailCoreInitializationOnServiceInitializationFail();
  // As with the input service, this text and AssetsService::kTypeName have to change together.
  registry.RegisterInterface<IAssetsService>("Orvantis.Assets.IAssetsService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("assetsServiceType"), "Orvantis.Assets.AssetsService")
      .FailCoreInitializationOnServiceInitializationFail();
  // Last in the group, so by default it starts after every other facade service.
  registry.RegisterInterface<IAdvertsService>("Orvantis.Advertisements.IAdvertsService")
      .Base<ICoreService>()
      .ServiceTypeKey(KeyOf("advertsServiceType"), "Orvantis.Advertisements.AdvertsService")
      .FailCoreInitializationOnServiceInitializationFail();

  // The classes follow their interfaces. Each names two bases: the service base that fixes whether
  // it is synchronous or asynchronous, and the facade interface through which it is found.
  registry.Register<LoggerConfiguratorService>(LoggerConfiguratorService::kTypeName)
      .Base<AsyncCoreService>()
      .Base<ILoggerConfiguratorService>();
  // Asynchronous like the logger configurator; the assets, input and host services below derive
  // from the synchronous base.
  registry.Register<ActivityService>(ActivityService::kTypeName).Base<AsyncCoreService>().Base<IActivityService>();
  registry.Register<AssetsService>(AssetsService::kTypeName).Base<CoreService>().Base<IAssetsService>();
  registry.Register<InputService>(InputService::kTypeName).Base<CoreService>().Base<IInputService>();
  // The former name has no namespace. It lets a configuration that still says
  // "ComponentHostService" resolve through ReflectionUtility::GetTypeIncludingFormerNames.
  registry.Register<ComponentHostService>(ComponentHostService::kTypeName)
      .Base<CoreService>()
      .Base<IComponentHostService>()
      .FormerlyKnownAs("ComponentHostService");
}

// Registers the outputs a logger can write to and the loader that supplies their configuration.
// Outputs are chosen by type name, so one that is not registered cannot be selected.
void RegisterLogging(TypeRegistry& registry) {
  registry.RegisterInterface<ILoggerOutput>("Orvantis.FilteredLogger.ILoggerOutput");
  // DefaultOutputConfig names this class through the same constant, so the built-in configuration
  // depends on this registration. The former name lacks the leading "Orvantis." part.
  registry.Register<EngineOutput>(EngineOutput::kTypeName).Base<ILoggerOutput>().FormerlyKnownAs("FilteredLogger.EngineOutput");
  registry.Register<ConsoleOutput>(ConsoleOutput::kTypeName).Base<ILoggerOutput>().FormerlyKnownAs("FilteredLogger.ConsoleOutput");
  registry.RegisterInterface<ILoggerOutputConfigLoader>("Orvantis.FilteredLogger.ILoggerOutputConfigLoader");
  // Found through its interface, ILoggerOutputConfigLoader, which is why the base has to be stated
  // here.
  registry.Register<LoggerConfiguratorOutputLoader>(LoggerConfiguratorOutputLoader::kTypeName).Base<ILoggerOutputConfigLoader>();
}

// Registers the consent service together with its view and the stores of its status. These
// interfaces carry no configuration key, unlike the facade services.
void RegisterConsent(TypeRegistry& registry) {
  registry.RegisterInterface<IConsentService>("Orvantis.Consent.IConsentService");
  // The privacy view reads its links from the metadata service.
  registry.Register<ConsentService>(ConsentService::kTypeName)
      .Base<CoreService>()
      .Base<IConsentService>()
      .InitializeAfterServices({"Orvantis.ApplicationMetadata.IApplicationMetadataService"});
  registry.RegisterInterface<IConsentView>("Orvantis.Consent.IConsentView");
  registry.Register<PrivacyPolicyView>(PrivacyPolicyView::kTypeName).Base<IConsentView>();
  registry.RegisterInterface<IConsentStatusData>("Orvantis.Consent.IConsentStatusData");
  // Two classes implement IConsentStatusData. The settings-store one is registered first, so a
  // search by the interface lists it ahead of the data-service one.
  registry.Register<SettingsStoreConsentStatusData>(SettingsStoreConsentStatusData::kTypeName).Base<IConsentStatusData>();
  registry.Register<DataServiceConsentStatusData>(DataServiceConsentStatusData::kTypeName).Base<IConsentStatusData>();
  registry.RegisterInterface<IAdvertisingIdentifierStatusData>("Orvantis.Consent.IAdvertisingIdentifierStatusData");
  // The only class registered here for its interface.
  registry.Register<PlatformAdvertisingIdentifierStatusData>(PlatformAdvertisingIdentifierStatusData::kTypeName)
      .Base<IAdvertisingIdentifierStatusData>();
}

// The system names of the framework's classes that log but are not registered types, so that
// "logger" rules written with the system's namespaces govern their messages too.
void NameLoggingClasses(TypeRegistry& registry) {
  // Core supplies its name through a constant; the classes below have theirs written out.
  // NameClass attaches a name only, with no base types, so these lines do not make the classes
  // findable by interface.
  registry.NameClass<Core>(Core::kFullName);
  registry.NameClass<CoreInitializer>("Orvantis.CoreInitializer");
  // The namespace part decides which rules apply: Config, ConfigTools and PropertyTree share
  // "Orvantis.Data.Config", while Json sits directly under "Orvantis".
  registry.NameClass<Config>("Orvantis.Data.Config.Config");
  registry.NameClass<ConfigTools>("Orvantis.Data.Config.ConfigTools");
  registry.NameClass<PropertyTree>("Orvantis.Data.Config.PropertyTree");
  registry.NameClass<Json>("Orvantis.Json");
  registry.NameClass<ClassDescriptor>("Orvantis.ClassDescriptor");
  registry.NameClass<FileUtility>("Orvantis.FileUtility");
  registry.NameClass<FileDownloadRequest>("Orvantis.FileDownloadRequest");
  registry.NameClass<HttpClient>("Orvantis.HttpClient");
  registry.NameClass<ThreadUtility>("Orvantis.ThreadUtility");
  registry.NameClass<WorkerPool>("Orvantis.WorkerPool");
  registry.NameClass<ReflectionUtility>("Orvantis.ReflectionUtility");
  registry.NameClass<TextUtility>("Orvantis.TextUtility");
  registry.NameClass<NativeProxyUtility>("Orvantis.NativeProxyUtility");
  registry.NameClass<Performance>("Orvantis.Performance");
  registry.NameClass<Semaphore>("Orvantis.Semaphore");
  registry.NameClass<HostComponent>("Orvantis.HostComponent");
  // Shares the "Orvantis.FilteredLogger" namespace with the outputs registered in RegisterLogging.
  registry.NameClass<Logger>("Orvantis.FilteredLogger.Logger");
  // The three asset classes share their namespace with the IAssetsService interface, so one
  // namespace can address the service and its helpers.
  registry.NameClass<AssetsCache>("Orvantis.Assets.AssetsCache");
  registry.NameClass<AssetRequest>("Orvantis.Assets.AssetRequest");
  registry.NameClass<AssetFileDownloadRequest>("Orvantis.Assets.AssetFileDownloadRequest");
  // Placed in the consent namespace next to the types from RegisterConsent.
  registry.NameClass<ConsentStatusController>("Orvantis.Consent.ConsentStatusController");
  registry.NameClass<PrivacyPolicyViewController>("Orvantis.Consent.PrivacyPolicyViewController");
}

}  // namespace

// The framework's own types, in the order type searches enumerate them.
void RegisterFrameworkTypes(TypeRegistry& registry) {
  // Runs first, so the base contracts come before the services that name them as bases.
  RegisterServiceContracts(registry);
  RegisterFacadeServices(registry);
  RegisterLogging(registry);
  registry.RegisterInterface<IRemoteConfigHandler>("Orvantis.Data.Config.IRemoteConfigHandler");
  registry.Register<PluginsRemoteConfigHandler>(PluginsRemoteConfigHandler::kTypeName).Base<IRemoteConfigHandler>();
  // RegisterConsent repeats this exact name in its InitializeAfterServices list. If the two
  // differ, the consent service no longer names the metadata service it has to wait for.
  registry.RegisterInterface<IApplicationMetadataService>("Orvantis.ApplicationMetadata.IApplicationMetadataService");
  // The bases mirror the C++ declaration of the class; the registration has to be kept in step
  // with it by hand.
  registry.Register<ApplicationMetadataService>(ApplicationMetadataService::kTypeName)
      .Base<CoreService>()
      .Base<IApplicationMetadataService>();
  RegisterConsent(registry);
  // Adds names only, so it comes after the registrations whose order matters to searches.
  NameLoggingClasses(registry);
}

}  // namespace framework
