#pragma once

#include <string>

#include "src/foundation/socore/base_variable.hpp"

namespace game::SOCore {

// A saved flag, stored as the text "True" or "False".
class BoolVariable final : public BaseVariable<bool> {
 public:
  explicit BoolVariable(std::string name, bool value = false) : BaseVariable(std::move(name), value) {}

  void Save() override;
  // Parses the stored text ("true"/"false" in any case, blanks ignored); other text logs an
  // error and reads false.
  void Load() override;
  // True when the settings store holds an entry under the key.
  [[nodiscard]] bool WasSaved() const;
};

// A saved integer that never stays below `minValue` after an assignment (a load may leave it
// below).
class IntVariable final : public BaseVariable<int> {
 public:
  explicit IntVariable(std::string name, int value = 0) : BaseVariable(std::move(name), value) {}

  int minValue = 0;  // authored on the asset

  void Save() override;
  void Load() override;
  void OnValueChange() override;
  void Increment() { SetValue(value_ + 1); }
};

// A saved single-precision value.
class FloatVariable final : public BaseVariable<float> {
 public:
  explicit FloatVariable(std::string name, float value = 0.0f) : BaseVariable(std::move(name), value) {}

  void Save() override;
  void Load() override;
};

// Empties the key registries of the three value types.
inline void ResetKeyRegistriesForTests() {
  BaseVariable<bool>::ResetForTests();
  BaseVariable<int>::ResetForTests();
  BaseVariable<float>::ResetForTests();
}

}  // namespace game::SOCore
