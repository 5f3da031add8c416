#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rect) pin the element's corners to the
// parent: equal anchors pin a point, different anchors stretch. The pivot
// (0..1 of the element's own rect) is the point the element is positioned,
// scaled and rotated about. anchoredPosition is the pivot's offset from the
// anchor reference point (the anchors interpolated by the pivot); sizeDelta is
// the size beyond the anchors' span. offsetMin/offsetMax are the corners'
// offsets from their anchors.
//
// The object's Transform carries the result: its local position is the pivot
// relative to the parent's pivot, so world positions of UI elements on an
// overlay canvas are screen pixels (origin bottom-left). Moving the Transform
// directly (SetPosition, SetParent keeping the world position) is picked up:
// the anchored position follows. SetParent(parent, false) keeps the anchored
// position and size instead. A parent's rect change re-lays its children.
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  // A new object with a RectTransform, under `parent` (nullptr: at the top
  // level of `scene`).
  static RectTransform* CreateObject(Scene& scene, std::string name, Transform* parent = nullptr);

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const;
  // Lower-left corner relative to the lower-left anchor; upper-right corner
  // relative to the upper-right anchor.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;

  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 size);
  // Moving one corner keeps the other where it is.
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Fills the parent: anchors (0,0)-(1,1), offsets zero.
  void Stretch();

  // Local rect relative to the pivot: xMin = -pivot.x * width, ...
  Rect rect() const;
  Vec2 Size() const { return rect().size(); }
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;
  // The screen-aligned bounds of the world corners (pixels on an overlay canvas).
  Rect ScreenRect() const;
  Vec2 ScreenCenter() const { return ScreenRect().center(); }

  // Overlay-canvas conversions (no camera): a screen point to a point in this
  // element's local space (relative to its pivot), and back. False when the
  // element is turned edge-on to the screen.
  bool ScreenPointToLocalPointInRectangle(Vec2 screenPoint, Vec2& localPoint) const;
  Vec2 LocalPointToScreenPoint(Vec2 localPoint) const;
  bool RectangleContainsScreenPoint(Vec2 screenPoint) const;

  // The RectTransform of the parent object, if it has one.
  RectTransform* ParentRect() const;
  // Brings the Transform up to date with the anchors and the parent's rect
  // (the getters do this themselves; renderers and tests may call it).
  void Refresh() const;
  // Re-lays this element and everything below it (after a screen resize).
  void RefreshTree();

  void Awake() override;

 private:
  friend class Canvas;
  // The parent rect in the parent's local space, and the anchor reference
  // point within it.
  Rect ParentLocalRect() const;
  Vec2 AnchorReference(const Rect& parent) const;
  void SyncSelf() const;
  void WriteLocalPosition() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 anchoredPosition_{0.0f};
  // The local position this component last wrote; any other value means the
  // Transform was moved from outside.
  mutable Vec2 written_{0.0f};
  mutable bool adopted_ = false;
  mutable Rect cachedRect_{-50.0f, -50.0f, 100.0f, 100.0f};  // valid right after a sync
  Weak<Canvas> drivingCanvas_;                               // a root canvas sizes its own rect
};

}  // namespace engine::ui
