#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/touchui/grid.hpp"
#include "src/touchui/list_element.hpp"
#include "src/touchui/slide_list.hpp"

namespace game {

// Fills a slide list when it starts: every direct child of its object becomes a page.
class ListManager : public engine::Component {
 public:
  bool matchListWidthToScreen = false;
  float widthMargin = 0.0f;
  engine::Vector2 listSize;
  engine::Ref<SlideList> list;
  std::vector<engine::Ref<ListElement>> elements;

  virtual void Init();
  virtual void CreateListElements();
  virtual void ClearList();
  // listSize.x = the main camera's visible width less `widthMargin` on each side.
  virtual void MatchListSizeToScreen();

  void Start() override { Init(); }
};

// Lays its direct children (sorted by name) out on paged grids, "grid1", "grid2", ..., each
// grid one page; the cell is the box of the first bounds holder below it.
class GridListManager : public ListManager {
 public:
  engine::Vector2 elementMargin;
  std::vector<engine::Ref<Grid>> grids;

  void CreateListElements() override;
  void ClearList() override;
  [[nodiscard]] std::vector<engine::GameObject*> CreateElementsForList() const;
  [[nodiscard]] engine::Bounds GetBounds() const;
  Grid* CreateGrid(engine::Vector2 size, const engine::Bounds& cellSize, std::string name);
};

// Hides the pages out of focus from the GUI camera: they move to the invisible layer while the
// list rests and back to the visible one when a drag begins.
class SlideListElementHider : public engine::Component {
 public:
  std::string guiLayerVisible = "GUI";
  std::string guiLayerInvisible = "GUIInvisible";
  engine::Ref<SlideList> list;  // else the one of the same object
  int visibleLayer = -1;
  int invisibleLayer = -1;

  void Start() override;

 private:
  void HandleBeginMove();
  void HandleFocusChange(int page);
};

}  // namespace game
