/*
 * Places children with a cursor that starts below the top padding and moves down, which is
 * negative y. Rebuild first fits its own height if asked, then pins, sizes and positions each
 * child in turn. The child list is gathered afresh for each pass, so children added or switched
 * off count at the next one.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

std::vector<RectTransform*> LaidOut(const GameObject& object) {
  std::vector<RectTransform*> out;
  for (auto& child : object.Children())
    if (child->ActiveSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

}  // namespace

float VerticalLayoutGroup::ContentHeight() const {
  auto children = LaidOut(gameObject());
  float height = paddingTop + paddingBottom;
  // Spacing goes between children only: three of height 20 with spacing 5 add 70 to the padding.
  for (size_t i = 0; i < children.size(); ++i)
    height += children[i]->rect().height + (i > 0 ? spacing : 0.0f);
  return height;
}

void VerticalLayoutGroup::Rebuild() {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  if (fitHeight) {
    float height = ContentHeight();
    if (self->rect().height != height) self->SetSizeWithCurrentAnchors(1, height);
  }
  float width = self->rect().width - paddingLeft - paddingRight;
  float y = -paddingTop;
  // Only what changed is written: each write re-lays the child's subtree.
  for (RectTransform* child : LaidOut(gameObject())) {
    // Read before the anchors change, so a stretched child keeps its present height; with both
    // anchors on one corner, the size delta is the whole size.
    Vec2 size = child->rect().size();
    if (childControlWidth) size.x = width;
    Vec2 corner(0.0f, 1.0f);
    if (child->AnchorMin() != corner || child->AnchorMax() != corner)
      child->SetAnchors(corner, corner);
    if (child->SizeDelta() != size) child->SetSizeDelta(size);
    Vec2 pivot = child->Pivot();
    // With y at -10, height 40 and a pivot of 0.5, the pivot lands at -30 and the next child
    // starts at -50 less the spacing.
    Vec2 position(paddingLeft + size.x * pivot.x, y - size.y * (1 - pivot.y));
    if (child->AnchoredPosition() != position) child->SetAnchoredPosition(position);
    y -= size.y + spacing;
  }
}

}  // namespace engine::ui
