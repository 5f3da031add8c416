#pragma once
// A value between a minimum and a maximum, shown by a fill rect (stretched
// from the start to the value) and a handle rect (placed at the value), both
// laid out through their anchors inside their parents. Pressing on the
// slider jumps the value to the pointer (pressing on the handle keeps its
// offset) and dragging follows it, at once (no drag threshold).
#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UIEvent<float> onValueChanged;

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool whole);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);

  float Value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); tells the
  // listeners when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  RectTransform* FillRect() const { return fill_.Get(); }
  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  uint32_t HandledEvents() const override {
    return Selectable::HandledEvents() | InitializePotentialDrag | Drag;
  }
  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& data);
  int Axis() const {
    return (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  }
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  // The rect the pointer is measured in: the handle's parent, else the fill's.
  RectTransform* ClickRect() const;

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Weak<RectTransform> fill_;
  Weak<RectTransform> handle_;
  Vec2 grabOffset_{0.0f};
};

}  // namespace engine::ui
