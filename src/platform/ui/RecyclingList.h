#pragma once
// A long list in a scroll view that lays out and draws only the rows in view:
// it knows every item's height (so the content is as tall as the whole list
// and the scroll bar range is right), but keeps row objects only for the
// items that the viewport shows, and hands them over to other items as the
// content scrolls. Filling it costs a step per item and nothing per row
// object; a frame costs the rows in view, however long the list is.
//
// The content rect (the scroll view's) should be anchored to the top of the
// viewport, pivot at its top; rows are pinned to its top, stretched across.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine::ui {

class RectTransform;
class ScrollRect;

class RecyclingList : public Component {
 public:
  // Makes one empty row under `content`.
  std::function<RectTransform*(Transform& content)> makeRow;
  // Fills a row for the item at `index`.
  std::function<void(GameObject& row, int index)> bindRow;
  float spacing = 0;
  float paddingTop = 0;
  float paddingBottom = 0;

  void SetScrollRect(ScrollRect* scrollRect);

  // The items' heights, in order; back to the top of the list. Rows are bound
  // at once for what is in view.
  void SetItems(std::vector<float> heights);
  void Clear() { SetItems({}); }
  int ItemCount() const { return static_cast<int>(heights_.size()); }
  // Top of an item below the content's top, and its height.
  float ItemTop(int index) const { return tops_[static_cast<size_t>(index)]; }
  float ItemHeight(int index) const { return heights_[static_cast<size_t>(index)]; }
  float ContentHeight() const;

  // The rows showing items now, top first, with their items' indices.
  struct ShownRow {
    GameObject* row;
    int index;
  };
  std::vector<ShownRow> ShownRows() const;
  // Every row object made so far (shown or waiting).
  int RowObjectCount() const { return static_cast<int>(rows_.size()); }

  // Brings the rows in line with the scroll position (also every frame, late).
  void Refresh();
  void LateUpdate() override { Refresh(); }

 private:
  struct Row {
    Weak<RectTransform> rect;
    int index = -1;  // -1: waiting
  };
  // The first item whose bottom is below `y` (the content's top is 0, down positive).
  int FirstBelow(float y) const;

  Weak<ScrollRect> scroll_;
  std::vector<float> heights_;
  std::vector<float> tops_;
  std::vector<Row> rows_;
  bool dirty_ = true;
  float shownTop_ = -1, shownBottom_ = -1;
};

}  // namespace engine::ui
