/*
 * Builds the pages of a slide list and moves pages between a visible and an invisible layer.
 * ListManager::Init settles the visible area, has the virtual CreateListElements collect the pages
 * and then passes them to the list in that order. GridListManager changes how pages are made,
 * packing its sorted children onto as many grids as they need. SlideListElementHider works apart
 * from both, driven by the list's own events.
 */
#include "src/touchui/list_manager.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "src/foundation/util/util.hpp"

namespace game {

void ListManager::Init() {
  SlideList* target = list.Get();
  if (!target) return;
  // The width has to be final before the next steps, since both the visible area and the grids of
  // GridListManager are sized from listSize.
  if (matchListWidthToScreen) MatchListSizeToScreen();
  target->SetVisibleArea(listSize);
  CreateListElements();
  for (const auto& page : elements)
    if (ListElement* element = page.Get()) target->AddElement(*element);
}

void ListManager::CreateListElements() {
  // The order of the children becomes the order of the pages.
  for (engine::Transform* child : GetTransform().Children())
    elements.emplace_back(child->GetGameObject().AddComponent<ListElement>());
}

void ListManager::ClearList() {
  elements.clear();
  if (SlideList* target = list.Get()) target->ClearList();
}

void ListManager::MatchListSizeToScreen() {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    engine::Debug::LogWarning("ListManager: no main camera; the list keeps its size on \"" + Name() + "\"");
    return;
  }
  // orthographicSize is half the visible height: an aspect of 0.5, a size of 5 and a margin of 0.5
  // give 0.5 x 5 x 2 - 1 = 4.
  listSize.x = camera->Aspect() * camera->orthographicSize * 2.0f - widthMargin * 2.0f;
}

std::vector<engine::GameObject*> GridListManager::CreateElementsForList() const {
  std::vector<engine::GameObject*> items;
  for (engine::Transform* child : GetTransform().Children()) items.push_back(&child->GetGameObject());
  // The order is textual, so "10" comes before "2"; equal names keep the order of the children.
  std::stable_sort(items.begin(), items.end(),
                   [](const engine::GameObject* a, const engine::GameObject* b) { return a->Name() < b->Name(); });
  return items;
}

engine::Bounds GridListManager::GetBounds() const {
  BoundsObject* holder = GetGameObject().GetComponentInChildren<BoundsObject>();
  return holder ? holder->Bounds() : engine::Bounds();
}

Grid* GridListManager::CreateGrid(engine::Vector2 size, const engine::Bounds& cellSize, std::string name) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), &GetTransform());
  // The grid must be in place before SetSize, which centres its rectangle on the current position.
  object->GetTransform().SetLocalPosition(engine::Vector3::Zero());
  Grid* grid = object->AddComponent<Grid>();
  grid->elementMargin = elementMargin;
  grid->SetSize(size);
  grid->SetGridCellSize(cellSize);
  grids.emplace_back(grid);
  return grid;
}

void GridListManager::CreateListElements() {
  // The items are listed before the first grid is made, because grids become children of this same
  // object and would be taken for items. The separate list also stays valid while AddElement moves
  // the items to other parents.
  const std::vector<engine::GameObject*> items = CreateElementsForList();
  const engine::Bounds cell = GetBounds();
  int page = 1;
  std::size_t i = 0;
  while (i < items.size()) {
    Grid* grid = CreateGrid(listSize, cell, "grid" + std::to_string(page));
    // A grid without slots would take no item and the loop would never end, so filling stops here
    // and this grid gets no page.
    if (grid->GridCapacity() == 0) {
      engine::Debug::LogWarning("List size too small, set it bigger");
      return;
    }
    ++page;
    elements.emplace_back(grid->GetGameObject().AddComponent<ListElement>());
    // The item index carries on from page to page: 14 items on grids of 6 slots make pages of 6, 6
    // and 2.
    for (int placed = 0; placed < grid->GridCapacity() && i < items.size(); ++placed, ++i) grid->AddElement(*items[i]);
  }
}

void GridListManager::ClearList() {
  grids.clear();
  ListManager::ClearList();
}

void SlideListElementHider::Start() {
  // A list assigned beforehand takes precedence over the one on this object.
  if (!list) list = GetGameObject().GetComponent<SlideList>();
  if (SlideList* target = list.Get()) {
    target->BeginMove.Add(this, &SlideListElementHider::HandleBeginMove);
    target->FocusChange.Add(this, &SlideListElementHider::HandleFocusChange);
  }
  // Each handler does nothing while the index of its layer is negative, as both are until this
  // point.
  visibleLayer = engine::LayerMask::NameToLayer(guiLayerVisible);
  invisibleLayer = engine::LayerMask::NameToLayer(guiLayerInvisible);
}

void SlideListElementHider::HandleBeginMove() {
  SlideList* target = list.Get();
  if (!target || visibleLayer < 0) return;
  // All pages are brought back, not just the neighbours, since the drag may bring another page
  // into view.
  for (const auto& page : target->Elements())
    if (ListElement* element = page.Get()) Util::MoveToLayer(element->GetTransform(), visibleLayer);
}

void SlideListElementHider::HandleFocusChange(int focused) {
  SlideList* target = list.Get();
  if (!target || invisibleLayer < 0) return;
  const auto& pages = target->Elements();
  // The page in focus keeps the layer it has; moving pages to the visible layer is left to
  // HandleBeginMove.
  for (std::size_t k = 0; k < pages.size(); ++k)
    if (ListElement* element = pages[k].Get(); element && static_cast<int>(k) != focused)
      Util::MoveToLayer(element->GetTransform(), invisibleLayer);
}

}  // namespace game
