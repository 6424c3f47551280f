#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The SDK's shipped property list "Android/AndroidConfiguration": the root dictionary of an
// XML (or binary) property list, every value kept as its text form (texts as they are,
// integers in decimal, reals in their shortest form, booleans "True"/"False"), so switches
// must be the text "TRUE".
class LocalConfiguration {
 public:
  static constexpr const char* kResourceName = "Android/AndroidConfiguration";

  // Parses a property list; unset (with the reason in `error`) when it is not one or its root
  // is not a dictionary.
  static std::optional<LocalConfiguration> Parse(std::string_view text, std::string& error);
  // The shipped list: the text resource of that name, else the file
  // <data folder>/Android/AndroidConfiguration.plist; unset when missing or corrupt (logged as
  // an error by the caller).
  static std::optional<LocalConfiguration> Load(std::string& error);

  [[nodiscard]] bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  // The value's text, empty when missing.
  [[nodiscard]] std::string Get(std::string_view key) const;
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  [[nodiscard]] std::size_t Size() const { return values_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace sdk
