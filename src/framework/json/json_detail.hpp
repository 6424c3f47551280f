#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "src/framework/json/json_descriptor.hpp"
#include "src/framework/reflection/type_registry.hpp"

// Shared pieces of the JSON value writer and reader.
namespace framework::json_detail {

template <typename T>
struct IsVectorLike : std::false_type {};
template <typename T, typename A>
struct IsVectorLike<std::vector<T, A>> : std::true_type {};
template <typename T, typename A>
struct IsVectorLike<std::list<T, A>> : std::true_type {};
template <typename T, typename A>
struct IsVectorLike<std::deque<T, A>> : std::true_type {};

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

using SysSeconds = std::chrono::sys_seconds;

[[noreturn]] void ThrowValueError(const JsonNode& node, std::string_view expected);
[[noreturn]] void ThrowNotAValue(const JsonNode& node);
[[noreturn]] void ThrowNotAnObject(const JsonNode& node);

void LogUnwritable(std::string_view memberName, std::string_view typeName);
// Deeper nesting than `platform::kMaxJsonDepth` is written as `null` (logged): true when the
// container at `depth` (0 at the top) is refused.
bool RefuseTooDeep(std::string& out, std::string_view memberName, int depth);

bool ParseBool(std::string_view text, bool& value);
bool ParseSigned(std::string_view text, long long min, long long max, long long& value);
bool ParseUnsigned(std::string_view text, unsigned long long max, unsigned long long& value);
bool ParseFloat(std::string_view text, float& value);
bool ParseDouble(std::string_view text, double& value);
void AppendDate(std::string& out, SysSeconds time);
bool ParseDate(std::string_view text, SysSeconds& time);
// The "core_InstanceType" leaf of `tree`, when it has one holding a name.
const JsonProperty* InstanceTypeLeaf(const PropertyTree& tree);
// The registered type named by "core_InstanceType" for a value declared as `declared`; it must
// derive from `declared` and be creatable, else the error is thrown.
const TypeInfo& ResolveInstanceType(std::string_view name, std::type_index declared);
void WritePropertyTree(std::string& out, const PropertyTree& tree, int depth);
std::unique_ptr<PropertyTree> ReadPropertyTree(const JsonNode& node);

template <typename T>
void WriteValue(std::string& out, const T& value, const JsonWriteContext& context);
template <typename T>
void ReadValue(T& value, const JsonNode& node);

}  // namespace framework::json_detail
