/*
 * Writes objects as JSON and fills them from property trees by walking a class's field list, and
 * holds the text conversions for single values. `WriteFields` and `Read` locate each field by
 * address and hand it to that field's codec, converting the object pointer step by step along the
 * base chain. `Read` depends on the key table made by `BuildLookup`, which `FieldList::Finish`
 * runs once the fields are listed. The parsing helpers return false for text they refuse and leave
 * the error to the caller, while the `Throw...` functions and `ResolveInstanceType` raise
 * exceptions.
 */
#include "src/framework/json/json_descriptor.hpp"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/json/json_depth.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"
#include "src/framework/json/json_detail.hpp"
#include "src/framework/json/json_text.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/util/enum_names.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

std::string CppTypeName(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return info->FullName();
  int status = 0;
  // The demangler allocates the buffer with `malloc`, so it is copied into `name` and released
  // with `free`. If demangling fails, the mangled name is used instead.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  // Dotted like the registered names.
  std::string dotted;
  // Each `::` shrinks to one dot, as in `a::B` to `a.B`, so the result fits in the reserved size.
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

// The pointers refer to elements inside the descriptors' own vectors, so they are valid only while
// those descriptors live and their field lists do not change.
std::vector<const FieldInfo*> ClassDescriptor::AllFields() const {
  std::vector<const FieldInfo*> all;
  for (const ClassDescriptor* d = this; d != nullptr; d = d->base_)
    for (const FieldInfo& field : d->fields_) all.push_back(&field);
  return all;
}

// `first` tells whether the enclosing object is still empty. It is passed through the base chain
// and returned, so a class without fields of its own adds no stray comma before its base's
// members.
bool ClassDescriptor::WriteFields(std::string& out, const void* object, bool first, int depth) const {
  // `locate` and `toBase_` take a plain `void*`. They just compute addresses here, and the codec
  // receives the field as const again.
  void* mutableObject = const_cast<void*>(object);
  for (const FieldInfo& field : fields_) {
    if (!first) out += ',';
    first = false;
    out += field.quotedKey;
    const JsonWriteContext context{.memberName = field.Key(), .asString = field.asString, .topLevel = false, .depth = depth + 1};
    field.codec->write(out, field.locate(mutableObject), context);
  }
  // The base subobject may start at another address, so the pointer must be converted before the
  // base's `locate` casts it. The depth stays the same because inherited members go into the same
  // JSON object.
  if (base_ != nullptr) first = base_->WriteFields(out, toBase_(mutableObject), first, depth);
  return first;
}

// The type member goes first and clears `first`, so the first field written after it gets its
// comma.
void ClassDescriptor::Write(std::string& out, const void* object, std::string_view instanceTypeName, int depth) const {
  out += '{';
  bool first = true;
  if (!instanceTypeName.empty()) {
    out += "\"core_InstanceType\":";
    AppendQuoted(out, instanceTypeName);
    first = false;
  }
  WriteFields(out, object, first, depth);
  out += '}';
}

// The keys are views into the `name` and `alias` strings held in `fields_`, so no field may be
// added or renamed after this. `try_emplace` keeps the earliest entry: a derived field hides a
// base field of the same name, and even a base field's name wins over a derived field's alias.
void ClassDescriptor::BuildLookup() {
  lookup_.clear();
  // Field names first, then aliases: a key equal to a field's name always means that field.
  int depth = 0;
  for (const ClassDescriptor* d = this; d != nullptr; d = d->base_, ++depth)
    for (const FieldInfo& field : d->fields_) lookup_.try_emplace(field.name, Lookup{&field, depth});
  depth = 0;
  for (const ClassDescriptor* d = this; d != nullptr; d = d->base_, ++depth)
    for (const FieldInfo& field : d->fields_)
      if (!field.alias.empty()) lookup_.try_emplace(field.alias, Lookup{&field, depth});
}

const ClassDescriptor::Lookup* ClassDescriptor::Find(std::string_view key) const {
  auto it = lookup_.find(key);
  return it == lookup_.end() ? nullptr : &it->second;
}

// Goes through the tree's members rather than the fields, which is why a field without a member is
// left as it was. If a codec throws, the fields already read keep their new values.
void ClassDescriptor::Read(void* object, const PropertyTree& tree) const {
  for (const PropertyTree::Child& child : tree.Children()) {
    const Lookup* lookup = Find(child.key);
    if (lookup == nullptr) continue;
    void* target = object;
    const ClassDescriptor* d = this;
    // `locate` expects an object of the class that lists the field. A field found at depth 2
    // therefore needs two base conversions first, each using the descriptor of the level just
    // reached.
    for (int i = 0; i < lookup->depth; ++i) {
      target = d->toBase_(target);
      d = d->base_;
    }
    lookup->field->codec->read(lookup->field->locate(target), JsonNode{child.leaf.get(), child.tree.get(), child.key});
  }
}

namespace json_detail {

void ThrowValueError(const JsonNode& node, std::string_view expected) {
  // A subtree has no single text to quote, so the message shows a placeholder for it.
  const std::string value = node.leaf != nullptr ? node.leaf->Value() : std::string("{...}");
  throw FormatException(Format("Value '{0}' of member '{1}' is not a valid {2}.", value, node.key, expected));
}

void ThrowNotAValue(const JsonNode& node) {
  throw FormatException(Format("Member '{0}' holds an object or array where a single value is expected.", node.key));
}

void ThrowNotAnObject(const JsonNode& node) {
  const std::string value = node.leaf != nullptr ? node.leaf->Value() : std::string();
  throw FormatException(Format("Member '{0}' holds the value '{1}' where an object or array is expected.", node.key, value));
}

void LogUnwritable(std::string_view memberName, std::string_view typeName) {
  Log::ErrorFormat("Unable to parse object {0} of type {1} with key {2}", typeName, typeName, memberName);
}

// On true, `null` has already been appended, so the caller must write nothing more for this value.
// The limit itself is refused: the deepest container written is at the limit minus one.
bool RefuseTooDeep(std::string& out, std::string_view memberName, int depth) {
  if (depth < platform::kMaxJsonDepth) return false;
  Log::ErrorFormat("The value with key {0} is nested deeper than {1} levels and is written as null.", memberName,
                   platform::kMaxJsonDepth);
  out += "null";
  return true;
}

// Surrounding blanks are not trimmed here, unlike in the number and date parsers; `value` is
// untouched on failure.
bool ParseBool(std::string_view text, bool& value) {
  if (detail::EqualsIgnoreCase(text, "true")) {
    value = true;
    return true;
  }
  if (detail::EqualsIgnoreCase(text, "false")) {
    value = false;
    return true;
  }
  return false;
}

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// A number written with a fraction or exponent that is exactly an integer ("3.0", "1e3").
bool ParseIntegralDouble(std::string_view text, double& value) {
  if (!ParseDouble(text, value)) return false;
  // Infinity equals its own truncation, so the finite check is needed to keep it out of the
  // integer conversions.
  return std::isfinite(value) && std::trunc(value) == value;
}

}  // namespace

bool ParseSigned(std::string_view text, long long min, long long max, long long& value) {
  text = Trim(text);
  // `from_chars` accepts a leading minus but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long parsed = 0;
  // Plain integers are handled exactly here, without a detour through `double` that could lose
  // digits. For `1e3` parsing stops at the `e`, so the text is not used up and the fallback below
  // yields 1000; `2.5` fails there because it has a fraction.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error == std::errc() && end == text.data() + text.size()) {
    if (parsed < min || parsed > max) return false;
    value = parsed;
    return true;
  }
  double real = 0;
  if (!ParseIntegralDouble(text, real)) return false;
  if (real < static_cast<double>(min) || real > static_cast<double>(max)) return false;
  value = static_cast<long long>(real);
  return true;
}

bool ParseUnsigned(std::string_view text, unsigned long long max, unsigned long long& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  unsigned long long parsed = 0;
  // The unsigned `from_chars` takes no minus sign, so `-5` reaches the fallback and is refused
  // there as below zero, while `-0` gives 0.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error == std::errc() && end == text.data() + text.size()) {
    if (parsed > max) return false;
    value = parsed;
    return true;
  }
  double real = 0;
  if (!ParseIntegralDouble(text, real)) return false;
  if (real < 0 || real > static_cast<double>(max)) return false;
  value = static_cast<unsigned long long>(real);
  return true;
}

namespace {

template <typename F>
bool ParseReal(std::string_view text, F& value) {
  text = Trim(text);
  if (text == "NaN") {
    value = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  if (text == "Infinity") {
    value = std::numeric_limits<F>::infinity();
    return true;
  }
  if (text == "-Infinity") {
    value = -std::numeric_limits<F>::infinity();
    return true;
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  F parsed{};
  // Parses directly into `F`, so a `float` is rounded once and checked against its own range:
  // `1e39` is refused as a `float` but accepted as a `double`.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Parsing stops at the first character that does not fit, so `1.5x` ends early and is refused.
  if (end != text.data() + text.size() || text.empty()) return false;
  if (error == std::errc::result_out_of_range) return false;
  if (error != std::errc()) return false;
  value = parsed;
  return true;
}

}  // namespace

bool ParseFloat(std::string_view text, float& value) { return ParseReal(text, value); }
bool ParseDouble(std::string_view text, double& value) { return ParseReal(text, value); }

void AppendDate(std::string& out, SysSeconds time) {
  // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one second
  // before the epoch becomes `1969-12-31T23:59:59`.
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss<std::chrono::seconds> clock{time - days};
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                                   static_cast<int>(clock.seconds().count()));
  if (length > 0) out.append(buffer, static_cast<std::size_t>(length));
}

bool ParseDate(std::string_view text, SysSeconds& time) {
  text = Trim(text);
  // The length is tested first, which makes the fixed positions valid to index. A fraction of a
  // second or a zone suffix makes the text too long and is refused.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return false;
  auto number = [&](std::size_t at, std::size_t count, int& out) {
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, out);
    // The whole group must be consumed, so `1x` is not taken as 1.
    return error == std::errc() && end == text.data() + at + count;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) || !number(14, 2, minute) ||
      !number(17, 2, second))
    return false;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // `ok()` knows month lengths and leap years, so `2023-02-29` is refused. A seconds value of 60
  // is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
  time = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
  return true;
}

const JsonProperty* InstanceTypeLeaf(const PropertyTree& tree) {
  const PropertyTree::Child* child = tree.FindChild("core_InstanceType");
  // A missing member, a subtree and a null leaf all count as no type name.
  if (child == nullptr || !child->leaf || child->leaf->IsNull()) return nullptr;
  return child->leaf.get();
}

const TypeInfo& ResolveInstanceType(std::string_view name, std::type_index declared) {
  const TypeInfo* info = TypeRegistry::Instance().FindIncludingFormerNames(name);
  // The name comes from the JSON, so the type is checked against the declared one before any
  // object is created from it.
  if (info == nullptr || !info->IsAssignableTo(declared)) {
    throw TypeLoadException(Format("The type '{0}' named by \"core_InstanceType\" is not a registered type derived from '{1}'.",
                                   name, CppTypeName(declared)));
  }
  if (!info->CanCreate() || info->Fields() == nullptr) throw TypeLoadException(Format("Constructor on type '{0}' not found.", name));
  return *info;
}

std::unique_ptr<PropertyTree> ReadPropertyTree(const JsonNode& node) {
  if (node.tree == nullptr) ThrowNotAnObject(node);
  // The node merely borrows its tree, so the caller gets a copy to own.
  return node.tree->Clone();
}

}  // namespace json_detail

}  // namespace framework
