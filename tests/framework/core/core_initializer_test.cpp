/*
 * Drives the service start-up engine directly, with small fake services that write what they do
 * into a shared journal. Each test registers types and their dependencies, builds an initializer
 * from a JSON text, starts it and compares the journal, the reported results and the log with the
 * expected order. Asynchronous start-up is controlled by hand: one fake can park its callback
 * until the test answers it. The journal, the instance counter and the fakes' switches are static,
 * so the fixture resets the journal and switches before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/core_initializer.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

// A search that may only match at position 0 is a starts-with test. With the prefix "Deinitialize
// service of type ", the line "Deinitialize service of type 'Tests.Beta'" yields "'Tests.Beta'".
std::vector<std::string> InfoLinesStartingWith(const engine::LogCapture& capture, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const engine::LogLine& line : capture.Lines())
    if (line.level == engine::LogLevel::Info && line.text.rfind(prefix, 0) == 0) lines.push_back(line.text.substr(prefix.size()));
  return lines;
}

// The service base of these tests, so that the facade's own services stay out of them.
class ITestService : public virtual ICoreServiceBase {};
// Inheritance is virtual so that a fake deriving from both a service class and one of these
// interfaces can share a single common base.
class IStorage : public virtual ITestService {};
class IKeyed : public virtual ITestService {};

// What the fakes did, in order.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
// Counts live objects of the numbered fakes and of Gamma only; the other fakes do not touch it. It
// is not reset between tests, so it relies on each initializer releasing its services.
int& Instances() {
  static int count = 0;
  return count;
}

// The number makes each instantiation a separate type, with its own registration, its own journal
// entries and its own failure switch.
template <int N>
class SyncService : public CoreService, public ITestService {
 public:
  SyncService() { ++Instances(); }
  ~SyncService() override { --Instances(); }
  static inline bool fail = false;

 protected:
  void InitializeService() override {
    // The entry is written before the throw, so a failed attempt still shows up as "init 1" in the
    // journal.
    Journal().push_back("init " + std::to_string(N));
    if (fail) throw InvalidOperationException("cannot start");
  }
  void DeinitializeService() override { Journal().push_back("deinit " + std::to_string(N)); }
};
using Alpha = SyncService<1>;
using Beta = SyncService<2>;

// The asynchronous fake. It either answers inside the initialisation call or stores the callback
// in a static, where the test picks it up and decides when and with what result the service
// finishes.
class Gamma : public AsyncCoreService, public IStorage {
 public:
  Gamma() { ++Instances(); }
  ~Gamma() override { --Instances(); }
  static inline std::function<void(bool)> pending;
  static inline bool answerAtOnce = false;

 protected:
  void InitializeService(std::function<void(bool)> callback) override {
    Journal().push_back("init gamma");
    if (answerAtOnce) {
      callback(true);
    } else {
      // Until someone calls the stored callback, start-up stays suspended at this service.
      pending = std::move(callback);
    }
  }
  // Stopping answers immediately, which is why the tests can check the result of Deinitialize
  // right after the call returns.
  void DeinitializeService(std::function<void()> callback) override {
    Journal().push_back("deinit gamma");
    callback();
  }
};

// Exists to be a second implementation of the storage interface, so that a requirement on that
// interface becomes ambiguous.
class SecondStorage : public CoreService, public IStorage {
 protected:
  void InitializeService() override {}
  void DeinitializeService() override {}
};

class KeyedDefault : public CoreService, public IKeyed {
 protected:
  void InitializeService() override { Journal().push_back("init keyed default"); }
  void DeinitializeService() override {}
};
// Throws without writing to the journal, so an empty journal in its tests means that no other
// service was started either.
class KeyedFailing : public CoreService, public IKeyed {
 protected:
  void InitializeService() override { throw InvalidOperationException("no engine"); }
  void DeinitializeService() override {}
};
class KeyedChosen : public CoreService, public IKeyed {
 protected:
  void InitializeService() override { Journal().push_back("init keyed chosen"); }
  void DeinitializeService() override {}
};

class CoreInitializerTest : public ::testing::Test {
 protected:
  // Statics keep their values from one test to the next, so they are reset here. Only Alpha's
  // failure switch is cleared, because no test sets Beta's.
  CoreInitializerTest() {
    Journal().clear();
    Gamma::pending = nullptr;
    Gamma::answerAtOnce = false;
    Alpha::fail = false;
    registration_.RegisterInterface<ITestService>("Tests.ITestService").Base<ICoreServiceBase>();
    // Marking the interface as identifying lets a service be required and looked up under the
    // interface name instead of its class name.
    registration_.RegisterInterface<IStorage>("Tests.IStorage").Base<ITestService>().ServiceIdentifying();
  }
  // The parked callback may refer to an initializer that was local to the test and is gone by now,
  // so it is dropped rather than kept in the static.
  ~CoreInitializerTest() override {
    Gamma::pending = nullptr;
  }

  // Alpha requires the storage (Gamma), Beta starts after Alpha.
  void RegisterThree() {
    // The registration order, Alpha, Beta, Gamma, deliberately differs from the start order Gamma,
    // Alpha, Beta, so a correct result can only come from the declared dependencies. Alpha is also
    // the one service here whose failure aborts the start-up.
    registration_.Register<Alpha>("Tests.Alpha").Base<CoreService>().Base<ITestService>().RequiredServices({"Tests.IStorage"})
        .FailCoreInitializationOnServiceInitializationFail();
    registration_.Register<Beta>("Tests.Beta").Base<CoreService>().Base<ITestService>().InitializeAfterServices({"Tests.Alpha"});
    registration_.Register<Gamma>("Tests.Gamma").Base<AsyncCoreService>().Base<IStorage>();
  }

  // Builds an initializer limited to services under the test base, with one facade property for
  // the keyed interface. The configuration is set before it is handed out; without an argument it
  // is an empty JSON object, so default values apply.
  std::unique_ptr<CoreInitializer> Make(const std::string& json = "{}") {
    CoreInitializer::Options options;
    options.coreClassName = "Tests.Core";
    options.serviceBase = typeid(ITestService);
    options.facadeProperties = {typeid(IKeyed)};
    options.hasRemoteConfigHandlerProperty = false;
    auto initializer = std::make_unique<CoreInitializer>(options);
    initializer->SetConfig(ConfigTools::LoadConfig(std::optional<std::string>(json)));
    return initializer;
  }

  testing::ThrowExceptionsScope exceptions_{false};
  // Registrations made by a test live as long as this member. Initializers are locals of the test
  // body, so they are destroyed before it.
  ScopedTypeRegistration registration_;
};

// Follows one full life cycle: suspended start, resumed start, lookups, a repeated call and an
// orderly stop.
TEST_F(CoreInitializerTest, StartsServicesInDependencyOrderWaitingForAsyncOnes) {
  RegisterThree();
  auto initializer = Make(R"({"diagnostics": {"throwExceptions": "false"}})");
  EXPECT_EQ(initializer->GetService(typeid(Alpha)), nullptr) << "no services before discovery";
  std::vector<bool> results;
  initializer->Initialize([&](bool result) { results.push_back(result); });
  EXPECT_EQ(initializer->ServiceTypeNames(), (std::vector<std::string>{"Tests.Gamma", "Tests.Alpha", "Tests.Beta"}));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init gamma"})) << "Alpha waits for the asynchronous storage";
  EXPECT_TRUE(initializer->IsInitializing());
  // A caller arriving meanwhile is answered when the start-up ends.
  initializer->Initialize([&](bool result) { results.push_back(result); });
  ASSERT_TRUE(Gamma::pending);
  // The whole rest of the start-up runs inside this call: Alpha and Beta start synchronously, then
  // both waiting callers get true, which gives two entries in the results.
  Gamma::pending(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init gamma", "init 1", "init 2"}));
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_TRUE(initializer->IsInitialized());
  // A late second answer of the service changes nothing.
  Gamma::pending(false);
  EXPECT_TRUE(initializer->IsInitialized());

  // Found by the identifying interface and by the interfaces it implements.
  EXPECT_NE(initializer->GetService(typeid(IStorage)), nullptr);
  auto* storage = static_cast<IStorage*>(initializer->GetService(typeid(IStorage)));
  // Both sides are converted to the common base before comparing, because the storage part and the
  // base part of one object may have different addresses.
  EXPECT_EQ(static_cast<ITestService*>(initializer->GetService(typeid(ITestService))), static_cast<ITestService*>(storage))
      << "the first in initialisation order";
  // The keyed interface was not registered in this test, so the lookup gives null instead of
  // failing.
  EXPECT_EQ(initializer->GetService(typeid(IKeyed)), nullptr);

  initializer->Initialize([&](bool result) { results.push_back(result); });
  EXPECT_EQ(results.back(), true) << "answered at once once initialised";

  Journal().clear();
  bool deinitialized = false;
  // Stopping reverses the start order, so Beta and Alpha are gone before the storage that Alpha
  // depends on.
  initializer->Deinitialize(false, [&] { deinitialized = true; });
  EXPECT_TRUE(deinitialized);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"deinit 2", "deinit 1", "deinit gamma"}));
}

// A service whose failure does not stop start-up is deinitialised and logged like the others,
// in reverse order of initialisation (it only warns that it is not initialised).
TEST_F(CoreInitializerTest, DeinitialisationVisitsEveryServiceInReverseOrder) {
  // Unlike in RegisterThree, Alpha is registered without the fail-fast flag here, so its exception
  // is tolerated and the start-up still reports true.
  registration_.Register<Alpha>("Tests.Alpha").Base<CoreService>().Base<ITestService>();
  registration_.Register<Beta>("Tests.Beta").Base<CoreService>().Base<ITestService>().InitializeAfterServices({"Tests.Alpha"});
  registration_.Register<Gamma>("Tests.Gamma").Base<AsyncCoreService>().Base<IStorage>().InitializeAfterServices({"Tests.Beta"});
  Alpha::fail = true;
  Gamma::answerAtOnce = true;
  auto initializer = Make();
  std::vector<bool> results;
  initializer->Initialize([&](bool result) { results.push_back(result); });
  ASSERT_EQ(results, (std::vector<bool>{true}));
  Journal().clear();
  engine::LogCapture capture;
  initializer->Deinitialize(false, [] {});
  EXPECT_EQ(InfoLinesStartingWith(capture, "Deinitialize service of type "),
            (std::vector<std::string>{"'Tests.Gamma'", "'Tests.Beta'", "'Tests.Alpha'"}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Cannot deinitialize service of type 'Tests.Alpha'. It is not initialized."));
  // The log lists three services but the journal has two entries: Alpha is visited, yet its stop
  // method is not called because it never became initialised.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"deinit gamma", "deinit 2"}));
}

// Alpha requires Beta and Beta requires Alpha, so no valid order exists. The cycle is found while
// ordering, before any service is started, and the caller gets exactly one false.
TEST_F(CoreInitializerTest, ReportsACycleAndFailsTheStartUp) {
  registration_.Register<Alpha>("Tests.Alpha").Base<CoreService>().Base<ITestService>().RequiredServices({"Tests.Beta"});
  registration_.Register<Beta>("Tests.Beta").Base<CoreService>().Base<ITestService>().RequiredServices({"Tests.Alpha"});
  auto initializer = Make();
  engine::LogCapture capture;
  std::vector<bool> results;
  initializer->Initialize([&](bool result) { results.push_back(result); });
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_FALSE(initializer->IsInitializing());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "Core initialization failed. Cyclic dependency between services found. Details can be found in "
                               "inner exception:\n'Cyclic dependency found on item 'Tests.Alpha''"));
  EXPECT_TRUE(Journal().empty());
}

// Covers both ways a requirement can go wrong at once: one name has no implementation, the other
// has two. Both are reported in the same message, and the check happens before the first service
// starts.
TEST_F(CoreInitializerTest, NamesMissingAndRedundantRequiredServices) {
  registration_.Register<Alpha>("Tests.Alpha").Base<CoreService>().Base<ITestService>().RequiredServices(
      {"Tests.IStorage", "Tests.Nothing"});
  registration_.Register<Gamma>("Tests.Gamma").Base<AsyncCoreService>().Base<IStorage>();
  registration_.Register<SecondStorage>("Tests.SecondStorage").Base<CoreService>().Base<IStorage>();
  auto initializer = Make();
  engine::LogCapture capture;
  // Starts at the opposite of the expected value, so a callback that is never invoked makes the
  // test fail.
  bool result = true;
  initializer->Initialize([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_TRUE(Journal().empty()) << "no service starts";
  EXPECT_TRUE(capture.Contains(
      engine::LogLevel::Error,
      "Cannot Initialize Core. Services required by 'Tests.Alpha' are not set up correctly.\nMissing required services: "
      "Tests.Nothing\nRedundant implementations found of required service types:'Tests.IStorage': Tests.Gamma, "
      "Tests.SecondStorage\nCheck Service Facade Config Node, install missing services or remove redundant implementations "
      "of services."));
}

// A fail-fast failure in the middle of the order: Gamma is already running, Alpha throws, Beta has
// not started.
TEST_F(CoreInitializerTest, AFailedStartUpStopsWhatItStartedAndCanBeRetried) {
  RegisterThree();
  Gamma::answerAtOnce = true;
  Alpha::fail = true;
  auto initializer = Make();
  engine::LogCapture capture;
  bool result = true;
  initializer->Initialize([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Core initialization failed. Service that failed to initialize is 'Tests.Alpha'"));
  // The rollback stops Gamma only. Alpha failed and gets no "deinit 1", and Beta leaves no trace
  // because it was never reached.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init gamma", "init 1", "deinit gamma"}));
  EXPECT_EQ(initializer->GetService(typeid(IStorage)), nullptr);

  Alpha::fail = false;
  Journal().clear();
  // The same initializer is used again, so this also shows that the failed attempt left no state
  // that blocks a new one.
  initializer->Initialize([&](bool ok) { result = ok; });
  EXPECT_TRUE(result);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init gamma", "init 1", "init 2"}));
  // One object each of Alpha, Beta and Gamma. Anything still held from the first attempt would
  // push the count above three.
  EXPECT_EQ(Instances(), 3) << "the first attempt's services were released";
}

TEST_F(CoreInitializerTest, AFailureThatIsNotFailFastDoesNotStopTheStartUp) {
  registration_.Register<Beta>("Tests.Beta").Base<CoreService>().Base<ITestService>();
  registration_.Register<Gamma>("Tests.Gamma").Base<AsyncCoreService>().Base<IStorage>();
  auto initializer = Make();
  bool result = false;
  initializer->Initialize([&](bool ok) { result = ok; });
  ASSERT_TRUE(Gamma::pending);
  // The service reports failure through its callback rather than by throwing. Neither type carries
  // the fail-fast flag, so the overall result is still true.
  Gamma::pending(false);
  EXPECT_TRUE(result);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init 2", "init gamma"}));
}

TEST_F(CoreInitializerTest, ResolvesKeyedServicesFromTheConfiguration) {
  // The first argument is the configuration path that names the implementing class, and the second
  // is the class used when the configuration does not choose one.
  registration_.RegisterInterface<IKeyed>("Tests.IKeyed").Base<ITestService>().ServiceTypeKey("servicesFacade/servicesConfig/keyedType",
                                                                                              "Tests.KeyedDefault");
  registration_.Register<KeyedDefault>("Tests.KeyedDefault").Base<CoreService>().Base<IKeyed>();
  registration_.Register<KeyedChosen>("Tests.KeyedChosen").Base<CoreService>().Base<IKeyed>();

  auto byDefault = Make();
  // An empty callback is accepted, so a caller that does not need the result can leave it out.
  byDefault->Initialize({});
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init keyed default"})) << "implementers of a keyed interface start only through it";
  EXPECT_NE(byDefault->FacadeProperty(typeid(IKeyed)), nullptr);
  ASSERT_NE(byDefault->Config()->GetProperty("servicesFacade/servicesConfig/keyedType"), nullptr) << "the missing key was added";
  EXPECT_EQ(byDefault->Config()->GetProperty("servicesFacade/servicesConfig/keyedType")->Value(), "");

  Journal().clear();
  // Both implementations are registered, but only the one named in the configuration starts; the
  // default is not started beside it.
  auto chosen = Make(R"({"servicesFacade": {"servicesConfig": {"keyedType": "Tests.KeyedChosen"}}})");
  chosen->Initialize({});
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init keyed chosen"}));

  Journal().clear();
  // The configured name matches no registered type. The error is logged and the interface stays
  // without a service; there is no fallback to the default class.
  auto unknown = Make(R"({"servicesFacade": {"servicesConfig": {"keyedType": "Tests.Renamed"}}})");
  engine::LogCapture capture;
  bool result = false;
  unknown->Initialize([&](bool ok) { result = ok; });
  EXPECT_TRUE(result) << "an empty service list succeeds at once";
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "The reflected type Tests.Renamed was not found in Assembly. This might have happened because of "
                               "namespace change. Please verify your 'Services Facade Config'"));
  EXPECT_EQ(unknown->FacadeProperty(typeid(IKeyed)), nullptr);
}

// The flag sits on the interface a keyed service is registered under, as in the facade's table.
TEST_F(CoreInitializerTest, AKeyedServiceIsFailFastByItsInterface) {
  registration_.RegisterInterface<IKeyed>("Tests.IKeyed")
      .Base<ITestService>()
      .ServiceTypeKey("servicesFacade/servicesConfig/keyedType", "Tests.KeyedFailing")
      .FailCoreInitializationOnServiceInitializationFail();
  // The class itself has no fail-fast flag; it is inherited from the interface registration above.
  // Beta is registered to show that the start-up stops before reaching it.
  registration_.Register<KeyedFailing>("Tests.KeyedFailing").Base<CoreService>().Base<IKeyed>();
  registration_.Register<Beta>("Tests.Beta").Base<CoreService>().Base<ITestService>();
  auto initializer = Make();
  engine::LogCapture capture;
  bool result = true;
  initializer->Initialize([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_FALSE(initializer->IsInitialized());
  EXPECT_TRUE(Journal().empty()) << "later services do not start";
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "Core initialization failed. Service that failed to initialize is 'Tests.KeyedFailing'"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "'Tests.Core' initialization finished with failure."));

  // Listed as ignored, the same failure lets the start-up go on.
  Journal().clear();
  // The ignore list in the configuration overrides the flag for the named class: the failure no
  // longer aborts the start-up, and Beta starts, leaving "init 2" as the only entry.
  auto ignoring = Make(R"({"servicesFacade": {"ignoredInitializationFailureTypes": ["Tests.KeyedFailing"]}})");
  ignoring->Initialize([&](bool ok) { result = ok; });
  EXPECT_TRUE(result);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init 2"}));
}

}  // namespace
}  // namespace framework
