#pragma once
// A canvas is the root of a tree of UI elements drawn over the 3D scene
// (screen-space overlay: no camera). A root canvas (one with no canvas above
// it) sizes its RectTransform to the screen divided by its scale factor (from
// a CanvasScaler on the same object, else 1) and scales it back up, so the
// world positions of its elements are screen pixels.
//
// Canvases draw in ascending sortingOrder (higher on top); equal orders draw
// in the order they were enabled. Inside a canvas, elements draw in hierarchy
// order (parents before children, earlier siblings first). A nested canvas
// with overrideSorting draws its subtree as a batch of its own order.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only; root canvases always sort

  // No enabled canvas on an ancestor.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The order this canvas's elements draw with: its own for a root canvas or
  // an overriding one, else that of the canvas it sits in.
  int RenderOrder() const;
  // Canvas units to screen pixels.
  float ScaleFactor() const;
  RectTransform& rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Used by RectTransform: whether this canvas drives its rect from the
  // screen, and doing so.
  bool DrivesRect() const;
  void DriveRootRect(RectTransform& rt) const;
  // Used by UISystem each frame: re-lays the tree after a resize.
  void LayoutIfScreenChanged();

 private:
  Vec2 ScreenSize() const;
  mutable Weak<RectTransform> rect_;
  Vec3 laidOutFor_{-1.0f};  // screen width, height and scale of the last layout
};

}  // namespace engine::ui
