/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle rect. Set
 * is the one path for value changes: it clamps, updates the visuals and notifies listeners only if
 * the value differs. FollowPointer turns a screen position into a normalized value and joins that
 * path through SetNormalizedValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
  // NaN and infinities become the minimum. The limits are sorted because a range may run
  // downwards, such as 10 to 0, and std::clamp needs them in order.
  if (!std::isfinite(v)) v = min_;
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  float v = Clamp(value);
  bool changed = v != value_;
  value_ = v;
  // Runs even if the value is unchanged, since a new minimum or maximum moves the handle too. It
  // comes before the callback, so listeners find the visuals up to date.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
  min_ = value;
  Set(value_, true);
}

// A value of 8 with a new maximum of 5 becomes 5, and listeners are told.
void Slider::SetMaxValue(float value) {
  max_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero. A downward range works as it is: from 10 to 0, the value
  // 7.5 gives -2.5 / -10 = 0.25.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(min_ + (max_ - min_) * normalized); }

void Slider::SetFillRect(RectTransform* rect) {
  fill_ = Weak<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = Weak<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = Axis();
  float n = NormalizedValue();
  if (RectTransform* fill = fill_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // At n = 0.25 a reversed fill spans 0.75 to 1 along the axis, a normal one 0 to 0.25.
    if (Reversed()) {
      lo[axis] = 1 - n;
    } else {
      hi[axis] = n;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // Equal anchors pin the handle to a point along the axis, while it stretches across the other
    // one.
    lo[axis] = hi[axis] = Reversed() ? 1 - n : n;
    handle->SetAnchors(lo, hi);
  }
}

// The anchors are fractions of the parent's rect, so pointer positions are measured in that same
// rect. The handle's parent comes before the fill's.
RectTransform* Slider::ClickRect() const {
  if (RectTransform* handle = handle_.Get())
    if (RectTransform* parent = handle->ParentRect()) return parent;
  if (RectTransform* fill = fill_.Get())
    if (RectTransform* parent = fill->ParentRect()) return parent;
  return nullptr;
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Clears the offset of an earlier grab, so a press on the track brings the handle's centre to
  // the pointer.
  grabOffset_ = Vec2(0.0f);
  RectTransform* handle = handle_.Get();
  if (handle && handle->RectangleContainsScreenPoint(data.position)) {
    Vec2 local;
    // Keeps where the handle was gripped, so that the first drag doesn't make it jump to centre on
    // the pointer.
    if (handle->ScreenPointToLocalPointInRectangle(data.position, local))
      grabOffset_ = local - handle->rect().center();
    return;  // pressing the handle does not move it
  }
  FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (!IsInteractable()) return;
  FollowPointer(data);
}

void Slider::FollowPointer(const PointerEventData& data) {
  RectTransform* area = ClickRect();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenPointToLocalPointInRectangle(data.position, local)) return;
  Rect r = area->rect();
  int axis = Axis();
  float size = r.size()[axis];
  if (size <= 0) return;
  // In an area from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.7 if the handle was
  // gripped 10 past its centre. Reversed directions use 1 - n.
  float n = std::clamp((local[axis] - grabOffset_[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

}  // namespace engine::ui
