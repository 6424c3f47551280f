#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace game {

// Reorders a set of menu elements (vehicles, locations, free-coin offers) by the comma list the
// bridge holds for its kind: the j-th entry (1-based element number) goes to the j-th authored
// slot. A list with a repeated number restores the authored order; a bad list (an entry that
// is not a whole number, fewer entries than elements, a number outside 1 .. the element count,
// an empty list) logs "Object: <kind>. Info: <reason>" and restores it too. Only the first
// element-count entries are placed and range-checked.
class OrderChanger : public engine::Component {
 public:
  enum class OrderType { Cars = 0, Locations = 1, FreeCoins = 2 };

  static const char* OrderTypeName(OrderType type);

  void Awake() override;
  void Start() override;

  void SetOrder();
  void SetOriginOrder();

  OrderType orderType = OrderType::Cars;
  std::vector<engine::Ref<engine::Transform>> elementsToOrder;  // in their authored order
  std::string order;
  std::vector<engine::Vector3> originPositions;

 private:
  engine::Routine WaitForInitialization();
  void Fail(const char* reason);
};

}  // namespace game
