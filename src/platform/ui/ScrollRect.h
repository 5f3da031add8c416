#pragma once
// A scroll view: moves its content rect inside a viewport rect by dragging
// and by the mouse wheel, vertically unless told otherwise. Clamped
// movement keeps the content covering the viewport (content shorter than
// the viewport stays aligned by its pivot); after a drag the content coasts
// and slows down (inertia). Put a RectMask2D on the viewport to clip the
// content, and a graphic (it may be fully transparent) on this object or the
// viewport so that presses between the items still start a drag.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIEventHandler.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public UIEventHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after a second
  float scrollSensitivity = 40;     // units per wheel notch

  // The normalized position after every move.
  UIEvent<Vec2> onValueChanged;

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = Weak<RectTransform>(content); }
  // Defaults to this object's own rect.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = Weak<RectTransform>(viewport); }

  // 0 at the start (left, bottom), 1 at the end (right, top).
  Vec2 NormalizedPosition() const;
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetNormalizedPosition(int axis, float value);
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0.0f); }
  bool IsDragging() const { return dragging_; }

  uint32_t HandledEvents() const override {
    return InitializePotentialDrag | BeginDrag | Drag | EndDrag | Scroll;
  }
  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = Vec2(0.0f); }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData&) override { dragging_ = false; }
  void OnScroll(PointerEventData& data) override;

  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Content and viewport bounds in the viewport's local space; content
  // shorter than the view is padded to the view's size about its pivot.
  bool Bounds(Rect& view, Rect& content) const;
  // How far the content must move to be back inside the clamp limits, if it
  // were moved by `delta` first.
  Vec2 ClampOffset(Vec2 delta) const;
  // Moves the content to this anchored position, clamped; returns the
  // position it got.
  Vec2 MoveContentTo(Vec2 position);

  Weak<RectTransform> content_;
  Weak<RectTransform> viewport_;
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f};
  Vec2 contentStart_{0.0f};
  Vec2 velocity_{0.0f};
  Vec2 previous_{0.0f};
  bool hasPrevious_ = false;
};

}  // namespace engine::ui
