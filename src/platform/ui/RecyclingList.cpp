/*
 * Turns a list of item heights into running tops, maps the scrolled distance onto a range of item
 * indices and gives each item in that range a pooled row object. SetItems rebuilds the tops and
 * forces a pass. Refresh, which LateUpdate also runs, returns early while neither the view window
 * nor the items have changed. It frees rows that left the window before it hands any out, so the
 * pool grows only when no usable row is waiting.
 */
#include "platform/ui/RecyclingList.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine::ui {

void RecyclingList::SetScrollRect(ScrollRect* scrollRect) {
  scroll_ = Weak<ScrollRect>(scrollRect);
}

// The last item adds no spacing after it. With heights 40 and 60, spacing 10 and paddings of 5,
// the tops are 5 and 55 and the content is 55 + 60 + 5 = 120 tall.
float RecyclingList::ContentHeight() const {
  if (heights_.empty()) return paddingTop + paddingBottom;
  return tops_.back() + heights_.back() + paddingBottom;
}

void RecyclingList::SetItems(std::vector<float> heights) {
  heights_ = std::move(heights);
  tops_.resize(heights_.size());
  float y = paddingTop;
  for (size_t i = 0; i < heights_.size(); ++i) {
    tops_[i] = y;
    y += heights_[i] + spacing;
  }
  // Without this, a row whose index is still in view would count as shown and keep the old item's
  // contents and position.
  for (Row& row : rows_) row.index = -1;
  if (ScrollRect* scroll = scroll_.Get()) {
    if (RectTransform* content = scroll->Content()) {
      content->SetSizeWithCurrentAnchors(1, ContentHeight());
      content->SetAnchoredPosition(Vec2(content->AnchoredPosition().x, 0.0f));
    }
    scroll->StopMovement();
  }
  // The new list can have the same window as the old one, so the position test in Refresh alone
  // would skip the rebinding.
  dirty_ = true;
  Refresh();
}

int RecyclingList::FirstBelow(float y) const {
  // tops_ ascend; the item containing y is the last whose top is at or above it.
  auto it = std::upper_bound(tops_.begin(), tops_.end(), y);
  // With tops 5 and 55, y = 60 gives 1 and y = 3 gives -1, raised to 0. A y in the gap between two
  // items gives the upper one, and a y past the end gives the last item.
  int index = static_cast<int>(it - tops_.begin()) - 1;
  return std::max(0, index);
}

void RecyclingList::Refresh() {
  ScrollRect* scroll = scroll_.Get();
  RectTransform* content = scroll ? scroll->Content() : nullptr;
  RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
  if (!content || !viewport || !makeRow) return;
  // The content's top moves up by the scrolled distance.
  const float top = std::max(0.0f, content->AnchoredPosition().y);
  const float bottom = top + viewport->rect().height;
  // The window is compared exactly. shownTop_ starts at -1, which top can't be, as it is held at 0
  // or more.
  if (!dirty_ && top == shownTop_ && bottom == shownBottom_) return;
  dirty_ = false;
  shownTop_ = top;
  shownBottom_ = bottom;

  // An empty list keeps this empty range: the first loop frees every row and the second doesn't
  // run. FirstBelow would return 0 even with no items.
  int first = 0, last = -1;
  if (!heights_.empty()) {
    first = FirstBelow(top);
    last = FirstBelow(bottom);
  }
  // Free the rows whose items left the view, then give the newly shown items rows.
  for (Row& row : rows_) {
    if (row.index >= 0 && (row.index < first || row.index > last)) {
      row.index = -1;
      if (RectTransform* rect = row.rect.Get()) rect->gameObject().SetActive(false);
    }
  }
  for (int index = first; index <= last; ++index) {
    bool shown = false;
    for (const Row& row : rows_) shown = shown || row.index == index;
    if (shown) continue;
    Row* free = nullptr;
    for (Row& row : rows_)
      if (row.index < 0 && row.rect.Get()) {
        free = &row;
        break;
      }
    if (!free) {
      RectTransform* made = makeRow(content->transform());
      if (!made) return;
      rows_.push_back(Row{Weak<RectTransform>(made), -1});
      // Taken only after push_back, which may move the rows to new storage.
      free = &rows_.back();
    }
    RectTransform* rect = free->rect.Get();
    free->index = index;
    // Pinned to the content's top edge and stretched across, so a width delta of 0 means full
    // width. With the pivot at the row's top, an item whose top is 55 gets an anchored y of -55.
    rect->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    rect->SetPivot(Vec2(0.5f, 1));
    rect->SetSizeDelta(Vec2(0.0f, heights_[static_cast<size_t>(index)]));
    rect->SetAnchoredPosition(Vec2(0.0f, -tops_[static_cast<size_t>(index)]));
    rect->gameObject().SetActive(true);
    if (bindRow) bindRow(rect->gameObject(), index);
  }
}

std::vector<RecyclingList::ShownRow> RecyclingList::ShownRows() const {
  std::vector<ShownRow> shown;
  for (const Row& row : rows_)
    if (row.index >= 0)
      if (RectTransform* rect = row.rect.Get()) shown.push_back({&rect->gameObject(), row.index});
  // The pool is in order of creation and rows are reused in any order, so the list order has to be
  // restored here.
  std::sort(shown.begin(), shown.end(),
            [](const ShownRow& a, const ShownRow& b) { return a.index < b.index; });
  return shown;
}

}  // namespace engine::ui
