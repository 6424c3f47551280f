#pragma once

#include <functional>
#include <memory>

#include "engine/core/event.hpp"

namespace framework {

// What the service facade asks of every service.
class ICoreServiceBase {
 public:
  virtual ~ICoreServiceBase() = default;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

// Marks a framework service: every concrete, non-abstract registered type that implements it
// is a candidate service of the facade.
class ICoreService : public virtual ICoreServiceBase {};

// A service whose initialisation and deinitialisation finish later; its events tell when.
class IAsyncCoreService : public virtual ICoreServiceBase {
 public:
  virtual engine::Event<>& WillInitialize() = 0;
  virtual engine::Event<>& InitializationSucceeded() = 0;
  virtual engine::Event<>& InitializationFailed() = 0;
  virtual engine::Event<>& WillDeinitialize() = 0;
  virtual engine::Event<>& Deinitialized() = 0;
};

// Base of synchronous services: `Initialize` and `Deinitialize` guard against repeated calls
// (with a warning) and run the subclass's `InitializeService` / `DeinitializeService`.
class CoreService : public virtual ICoreService {
 public:
  [[nodiscard]] bool IsInitialized() const override { return isInitialized_; }
  void Initialize() final;
  void Deinitialize() final;

 protected:
  virtual void InitializeService() = 0;
  virtual void DeinitializeService() = 0;

 private:
  bool isInitialized_ = false;
};

// Base of asynchronous services. `Initialize` raises `WillInitialize` and runs the subclass's
// `InitializeService(callback)`; the first call of the callback sets `IsInitialized` to its
// result and raises `InitializationSucceeded` or `InitializationFailed` (later calls are
// ignored). `Deinitialize` works the same way with `WillDeinitialize` and `Deinitialized`.
class AsyncCoreService : public virtual ICoreService, public virtual IAsyncCoreService {
 public:
  AsyncCoreService();
  ~AsyncCoreService() override;

  [[nodiscard]] bool IsInitialized() const override { return isInitialized_; }
  void Initialize() final;
  void Deinitialize() final;

  engine::Event<>& WillInitialize() override { return willInitialize_; }
  engine::Event<>& InitializationSucceeded() override { return initializationSucceeded_; }
  engine::Event<>& InitializationFailed() override { return initializationFailed_; }
  engine::Event<>& WillDeinitialize() override { return willDeinitialize_; }
  engine::Event<>& Deinitialized() override { return deinitialized_; }

 protected:
  virtual void InitializeService(std::function<void(bool)> callback) = 0;
  virtual void DeinitializeService(std::function<void()> callback) = 0;

 private:
  bool isInitialized_ = false;
  std::shared_ptr<int> alive_;  // callbacks check it, so a late answer after destruction is ignored
  int generation_ = 0;
  engine::Event<> willInitialize_{"AsyncCoreService.WillInitialize"};
  engine::Event<> initializationSucceeded_{"AsyncCoreService.InitializationSucceeded"};
  engine::Event<> initializationFailed_{"AsyncCoreService.InitializationFailed"};
  engine::Event<> willDeinitialize_{"AsyncCoreService.WillDeinitialize"};
  engine::Event<> deinitialized_{"AsyncCoreService.Deinitialized"};
};

}  // namespace framework
