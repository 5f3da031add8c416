#pragma once
// Stacks the active child elements from the top down, each as high as its
// own height, spaced and padded: form sections, log rows. Children are
// pinned to the top-left; with childControlWidth they span the width inside
// the padding. With fitHeight this element's own height follows its
// children (a scroll view's content). Lays out every frame (late), and at
// once on Rebuild().
#include "platform/scene/Component.h"

namespace engine::ui {

class VerticalLayoutGroup : public Component {
 public:
  float paddingLeft = 0;
  float paddingRight = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  bool childControlWidth = true;
  bool fitHeight = false;

  void Rebuild();
  // Padding, children and spacing from top to bottom.
  float ContentHeight() const;

  void OnEnable() override { Rebuild(); }
  void LateUpdate() override { Rebuild(); }
};

}  // namespace engine::ui
