#pragma once

#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/touchui/bounds_object.hpp"

namespace game {

// A table of slot positions inside a rectangle of the world-space GUI, filled with items in
// reading order (rows left to right, top to bottom).
//
// Slots: with the area W x H and the cell c = item size + elementMargin, columns = trunc(W / c.x)
// and rows = trunc(H / c.y); the space left over is shared out per column and row, widening the
// cells to c2; slot [col, row] = (left + c2.x / 2 + c2.x * col, top - c2.y / 2 - c2.y * row,
// centre z + depthElementOffset). A cell axis of 0 or less gives no slots (a mended division by
// zero), as does an area with no room for a whole column or row. Columns, rows and their product
// stop at kMaxSlots: past it only the whole rows within the cap are kept (reported once).
class Grid : public engine::Component {
 public:
  static constexpr int kMaxSlots = 100000;

  engine::Vector2 elementMargin;
  float depthElementOffset = -0.1f;

  [[nodiscard]] engine::Vector2 Size() const;
  void SetSize(engine::Vector2 size);
  [[nodiscard]] const engine::Bounds& GridCellSize() const { return gridCellSize_; }
  void SetGridCellSize(const engine::Bounds& cell);
  [[nodiscard]] int GridCapacity() const { return columns_ * rows_; }
  [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Elements() const { return boundElements_; }
  [[nodiscard]] int Columns() const { return columns_; }
  [[nodiscard]] int Rows() const { return rows_; }
  // World position of slot [column, row].
  [[nodiscard]] engine::Vector3 Slot(int column, int row) const;

  void CalculateGridSlots();
  [[nodiscard]] engine::Vector2 CalculateCellSize(engine::Vector2 margin) const;
  // Places `item` in the next slot (as a child, its box centred on the slot); nothing when the
  // grid is full. True in both cases.
  bool AddElement(engine::GameObject& item);
  // (column, row) of the item with index `elementId`.
  [[nodiscard]] std::pair<int, int> GetGridCoordinates(int elementId) const;

  void Update() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> boundElements_;
  std::vector<engine::Vector3> gridSlots_;  // column-major: [col * rows + row]
  int columns_ = 0;
  int rows_ = 0;
  engine::Bounds gridMaxBounds_;
  engine::Vector3 lastPosition_;
  engine::Bounds gridCellSize_;
  bool slotCapReported_ = false;
};

// Lays the active bounds holders of its object and descendants, ordered by name, on the grid of
// the same object, sized by its box collider, when it starts.
class PlaceChildrenOnGrid : public engine::Component {
 public:
  engine::Ref<Grid> grid;
  void Start() override;
};

// Keeps a grid's size and cell size at the values set here (a layout test bench).
class GridTest : public engine::Component {
 public:
  engine::Ref<Grid> grid;
  engine::Vector2 size;
  engine::Bounds cellSize;
  void Update() override;
};

}  // namespace game
