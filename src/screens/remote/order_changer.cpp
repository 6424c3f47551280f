/*
 * Moves menu elements among their authored slots by a comma list. `Awake` must record the slots
 * before anything is moved; the routine begun in `Start` then waits for the plug-in manager,
 * copies the bridge's list for its kind and applies it. The whole list is checked before the first
 * move, so a rejected one never leaves a half-applied order.
 */
#include "src/screens/remote/order_changer.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"

namespace game {

namespace {

// A signed decimal integer with white space allowed around it.
std::optional<int> ParseEntry(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text is no number, which is also how an empty list is rejected at its first entry.
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // `std::from_chars` accepts a minus sign but not a plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters, as in "3x"; a number too large for an int sets the
  // error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

const char* OrderChanger::OrderTypeName(OrderType type) {
  switch (type) {
    case OrderType::Cars: return "Cars";
    case OrderType::Locations: return "Locations";
    case OrderType::FreeCoins: return "FreeCoins";
  }
  return "";
}

void OrderChanger::Awake() {
  originPositions.clear();
  // An empty reference still adds an entry, which keeps slot and element indexes aligned.
  for (const engine::Ref<engine::Transform>& each : elementsToOrder)
    originPositions.push_back(each ? each->LocalPosition() : engine::Vector3::Zero());
}

void OrderChanger::Start() { StartRoutine("WaitForInitialization", WaitForInitialization()); }

engine::Routine OrderChanger::WaitForInitialization() {
  co_await engine::NextFrame{};
  while (!PluginManager::IsPluginManagerReady()) co_await engine::WaitForSeconds{0.25f};
  switch (orderType) {
    case OrderType::Cars: order = PluginsBinding::vehiclesOrder; break;
    case OrderType::Locations: order = PluginsBinding::locationsOrder; break;
    case OrderType::FreeCoins: order = PluginsBinding::freeCoinsOrder; break;
  }
  SetOrder();
}

void OrderChanger::Fail(const char* reason) {
  engine::Debug::Log(std::string("Object: ") + OrderTypeName(orderType) + ". Info: " + reason);
  SetOriginOrder();
}

void OrderChanger::SetOrder() {
  std::vector<int> numbers;
  std::string_view rest = order;
  while (true) {
    const std::size_t comma = rest.find(',');
    // Without a comma the rest is the last entry. A trailing comma, as in "2,1,", leaves an empty
    // entry and fails the list.
    const std::optional<int> number = ParseEntry(rest.substr(0, comma));
    if (!number) return Fail("an entry of the order is not a whole number");
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  // Sorting a copy puts repeated numbers side by side while `numbers` keeps the list's order.
  // Surplus entries count here too, and the restore is not logged.
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return SetOriginOrder();
  const std::size_t count = elementsToOrder.size();
  if (numbers.size() < count) return Fail("the order has fewer entries than elements");
  for (std::size_t j = 0; j < count; ++j)
    if (numbers[j] < 1 || static_cast<std::size_t>(numbers[j]) > count)
      return Fail("an entry of the order names no element");
  // "3,1,2" puts element 3 in the first slot, 1 in the second and 2 in the third. Slots come from
  // the recorded positions, not the current ones, so applying a list twice gives the same result.
  for (std::size_t j = 0; j < count && j < originPositions.size(); ++j)
    if (engine::Transform* element = elementsToOrder[static_cast<std::size_t>(numbers[j] - 1)].Get())
      element->SetLocalPosition(originPositions[j]);
}

void OrderChanger::SetOriginOrder() {
  for (std::size_t i = 0; i < elementsToOrder.size() && i < originPositions.size(); ++i)
    if (engine::Transform* element = elementsToOrder[i].Get()) element->SetLocalPosition(originPositions[i]);
}

}  // namespace game
