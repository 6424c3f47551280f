#pragma once

#include <map>
#include <string>

#include "engine/core/event.hpp"
#include "src/framework/core/core_service.hpp"

namespace sdk {

// The crash-reporting service, a framework service the SDK reaches through `Core::GetService`.
class IFirebaseCrashlyticsService : public virtual framework::ICoreService, public virtual framework::IAsyncCoreService {
 public:
  static constexpr const char* kTypeName = "Vellmar.SCSDK.Firebase.IFirebaseCrashlyticsService";

  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void SetCustomKey(const std::string& key, int value) = 0;
  virtual void SetCustomKey(const std::string& key, float value) = 0;
  virtual void SetCustomKey(const std::string& key, bool value) = 0;
  virtual void LogMessage(const std::string& message) = 0;
  virtual void SetUserId(const std::string& identifier) = 0;
  virtual void LogException(const std::exception& ex) = 0;
  virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
  virtual void CrashlyticsCrash() = 0;
};

// The push-messaging service, a framework service the SDK reaches through `Core::GetService`.
class IFirebaseMessagingService : public virtual framework::ICoreService, public virtual framework::IAsyncCoreService {
 public:
  static constexpr const char* kTypeName = "Vellmar.SCSDK.Firebase.IFirebaseMessagingService";

  virtual engine::Event<>& MessageReceived() = 0;
  virtual engine::Event<const std::string&>& TokenReceived() = 0;
  [[nodiscard]] virtual bool HasData() const = 0;
  [[nodiscard]] virtual const std::string& PushToken() const = 0;
  [[nodiscard]] virtual std::map<std::string, std::string> GetData() = 0;
  virtual void ClearNotifications() = 0;
  virtual void Fetch() = 0;
};

// The framework service's life cycle as both services carry it: initialising twice and
// deinitialising an uninitialised service log a warning; the events are raised in order.
class FirebaseServiceLifeCycle : public virtual framework::IAsyncCoreService {
 public:
  [[nodiscard]] bool IsInitialized() const override { return isInitialized_; }
  engine::Event<>& WillInitialize() override { return willInitialize_; }
  engine::Event<>& InitializationSucceeded() override { return initializationSucceeded_; }
  engine::Event<>& InitializationFailed() override { return initializationFailed_; }
  engine::Event<>& WillDeinitialize() override { return willDeinitialize_; }
  engine::Event<>& Deinitialized() override { return deinitialized_; }

 protected:
  explicit FirebaseServiceLifeCycle(const char* className) : className_(className) {}
  // Logs "{0}::Initialize"; false (with the warning) when already initialised, else raises
  // `WillInitialize`.
  bool BeginInitialize();
  // Sets the flag and raises `InitializationSucceeded`.
  void Succeed();
  // Logs "{0}::Deinitialize", raises `WillDeinitialize` (or warns), clears the flag and raises
  // `Deinitialized`.
  void RunDeinitialize();
  [[nodiscard]] const char* ClassName() const { return className_; }

 private:
  const char* className_;
  bool isInitialized_ = false;
  engine::Event<> willInitialize_{"FirebaseService.WillInitialize"};
  engine::Event<> initializationSucceeded_{"FirebaseService.InitializationSucceeded"};
  engine::Event<> initializationFailed_{"FirebaseService.InitializationFailed"};
  engine::Event<> willDeinitialize_{"FirebaseService.WillDeinitialize"};
  engine::Event<> deinitialized_{"FirebaseService.Deinitialized"};
};

}  // namespace sdk
