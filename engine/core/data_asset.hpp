#pragma once

#include <string>
#include <string_view>

namespace engine {

// A data asset: a named record authored beside the scenes and shared by every component that
// references it. The engine calls its enable hook when the asset is registered with the live
// engine's resources (the asset's load) and again whenever it is enabled later, as on the next
// launch of the application.
class DataAsset {
 public:
  explicit DataAsset(std::string name) : name_(std::move(name)) {}
  DataAsset(const DataAsset&) = delete;
  DataAsset& operator=(const DataAsset&) = delete;
  virtual ~DataAsset() = default;

  [[nodiscard]] const std::string& Name() const { return name_; }

  // Runs the enable hook.
  void Enable() { OnEnable(); }

 protected:
  virtual void OnEnable() {}

 private:
  std::string name_;
};

}  // namespace engine
