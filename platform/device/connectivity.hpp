#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace platform {

// Stand-in of the web request the SDK sends to a public page to learn whether the device is
// online: it answers in the next frame, without an error while `online` is set, and records
// the addresses asked. No request leaves the machine. One per engine.
class Connectivity final : public engine::EngineModule {
 public:
  explicit Connectivity(engine::Engine&) {}
  static Connectivity& Of(engine::Engine& engine) { return engine.GetModule<Connectivity>(); }

  bool online = true;

  // Whether a GET of `url` succeeds (recorded).
  bool Probe(const std::string& url) {
    probes_.push_back(url);
    return online;
  }
  [[nodiscard]] const std::vector<std::string>& Probes() const { return probes_; }

 private:
  std::vector<std::string> probes_;
};

}  // namespace platform
