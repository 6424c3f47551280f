/*
 * Turns a rectangle and a cell size into a table of world positions and hands these out to items
 * in order of arrival. A new size, a new cell or a move of the object rebuilds the table through
 * CalculateGridSlots. AddElement reads its slot from that table, so size and cell have to be set
 * before items are added, as PlaceChildrenOnGrid does. A rebuild does not place existing items
 * again; they follow a moved grid because they are its children.
 */
#include "src/touchui/grid.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

engine::Vector2 Grid::Size() const {
  const engine::Vector3 size = gridMaxBounds_.Size();
  return {size.x, size.y};
}

void Grid::SetSize(engine::Vector2 size) {
  // The rectangle is centred on the object's position at the time of the call; Update recentres it
  // after a move.
  gridMaxBounds_ = engine::Bounds(GetTransform().Position(), {size.x, size.y, 0.0f});
  CalculateGridSlots();
}

void Grid::SetGridCellSize(const engine::Bounds& cell) {
  gridCellSize_ = cell;
  CalculateGridSlots();
}

engine::Vector2 Grid::CalculateCellSize(engine::Vector2 margin) const {
  const engine::Vector3 cell = gridCellSize_.Size();
  return {margin.x + cell.x, margin.y + cell.y};
}

namespace {

// trunc(area / cell) as a slot count; none for a cell of 0 or less or a non-finite quotient.
int SlotCount(float area, float cell) {
  // Written as a negated test so that a NaN cell is turned away along with zero and negative ones.
  if (!(cell > 0.0f)) return 0;
  const float count = std::trunc(area / cell);
  if (!std::isfinite(count) || count <= 0.0f) return 0;
  // The cap is applied while the count is still a float, because converting a value beyond the
  // range of int is undefined.
  return static_cast<int>(std::min(count, static_cast<float>(Grid::kMaxSlots)));
}

}  // namespace

void Grid::CalculateGridSlots() {
  // A default box means that no cell has been set yet. Leaving here lets SetSize and
  // SetGridCellSize be called in either order, the second call building the table.
  if (gridCellSize_ == engine::Bounds()) return;
  const engine::Vector2 area = Size();
  const engine::Vector2 cell = CalculateCellSize(elementMargin);
  columns_ = SlotCount(area.x, cell.x);
  rows_ = SlotCount(area.y, cell.y);
  if (columns_ == 0 || rows_ == 0) {
    columns_ = rows_ = 0;
    gridSlots_.clear();
    return;
  }
  // Spreads the leftover so that the columns fill the area exactly. A width of 11 with cells of
  // 2.5 gives 4 columns and a spare of 0.25 each, so the cells widen to 2.75 and the centres lie
  // 1.375, 4.125, 6.875 and 9.625 from the left edge.
  const engine::Vector2 spare{(area.x - cell.x * static_cast<float>(columns_)) / static_cast<float>(columns_),
                              (area.y - cell.y * static_cast<float>(rows_)) / static_cast<float>(rows_)};
  const engine::Vector2 wide = CalculateCellSize(elementMargin + spare);
  const engine::Vector3 min = gridMaxBounds_.Min();
  const engine::Vector3 max = gridMaxBounds_.Max();
  const engine::Vector3 origin{min.x + wide.x / 2.0f, max.y - wide.y / 2.0f, gridMaxBounds_.center.z + depthElementOffset};
  // A tiny cell would ask for billions of slots: only the whole rows within the cap are kept.
  if (static_cast<long long>(columns_) * rows_ > kMaxSlots) {
    // The column count is itself capped, so at least one row remains: 1000 columns by 500 rows
    // keeps 100 rows. The spacing was worked out from the full row count, so the kept rows stay
    // where they were, at the top.
    const int keptRows = kMaxSlots / columns_;
    if (!slotCapReported_) {
      slotCapReported_ = true;
      engine::Debug::LogWarning("Grid on " + Name() + ": " + std::to_string(columns_) + " x " + std::to_string(rows_) +
                                " slots pass the cap of " + std::to_string(kMaxSlots) + "; only the first " +
                                std::to_string(keptRows) + " rows are kept");
    }
    rows_ = keptRows;
  }
  gridSlots_.assign(static_cast<std::size_t>(columns_ * rows_), engine::Vector3::Zero());
  for (int col = 0; col < columns_; ++col)
    for (int row = 0; row < rows_; ++row)
      gridSlots_[static_cast<std::size_t>(col * rows_ + row)] =
          origin + engine::Vector3{wide.x * static_cast<float>(col), -wide.y * static_cast<float>(row), 0.0f};
}

engine::Vector3 Grid::Slot(int column, int row) const {
  // An index outside the table yields the world origin instead of reading past the vector.
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return engine::Vector3::Zero();
  return gridSlots_[static_cast<std::size_t>(column * rows_ + row)];
}

void Grid::Update() {
  const engine::Vector3 position = GetTransform().Position();
  // The table holds world positions, so a move makes it stale; frames without a move cost one
  // comparison.
  if (position == lastPosition_) return;
  lastPosition_ = position;
  gridMaxBounds_ = engine::Bounds(position, gridMaxBounds_.Size());
  CalculateGridSlots();
}

std::pair<int, int> Grid::GetGridCoordinates(int elementId) const {
  // Avoids a division by zero while the table is empty.
  if (columns_ == 0) return {elementId, 0};
  // With 4 columns, item 6 falls in row 1, and 6 - 4 x 1 puts it in column 2.
  const int row = elementId / columns_;
  return {elementId - columns_ * row, row};
}

bool Grid::AddElement(engine::GameObject& item) {
  if (static_cast<int>(boundElements_.size()) >= GridCapacity()) return true;
  boundElements_.emplace_back(&item);
  // Parenting comes first, and the world position set below then decides where the item ends up.
  item.GetTransform().SetParent(&GetTransform());
  const auto [column, row] = GetGridCoordinates(static_cast<int>(boundElements_.size()) - 1);
  BoundsObject* holder = item.GetComponent<BoundsObject>();
  const engine::Vector3 offset = holder ? holder->TransformOffset() : engine::Vector3::Zero();
  item.GetTransform().SetPosition(Slot(column, row) + offset);
  return true;
}

void PlaceChildrenOnGrid::Start() {
  grid = GetGameObject().GetComponent<Grid>();
  Grid* target = grid.Get();
  if (!target) return;
  std::vector<BoundsObject*> items = GetGameObject().GetComponentsInChildren<BoundsObject>();
  // Names are compared as text, so "item10" sorts before "item2"; items with equal names keep the
  // order in which they were found.
  std::stable_sort(items.begin(), items.end(),
                   [](const BoundsObject* a, const BoundsObject* b) { return a->GetGameObject().Name() < b->GetGameObject().Name(); });
  // The first item by name sets the cell for the whole grid; larger items do not widen it.
  if (!items.empty()) target->SetGridCellSize(items.front()->Bounds());
  if (const auto* box = GetGameObject().GetComponent<engine::BoxCollider>()) target->SetSize({box->size.Get().x, box->size.Get().y});
  for (BoundsObject* item : items)
    if (item->GetGameObject().ActiveInHierarchy()) target->AddElement(item->GetGameObject());
}

void GridTest::Update() {
  Grid* target = grid.Get();
  if (!target) return;
  // Comparing first keeps the table from being rebuilt on each frame.
  if (target->Size() != size) target->SetSize(size);
  if (target->GridCellSize() != cellSize) target->SetGridCellSize(cellSize);
}

}  // namespace game
