#pragma once
// Clips everything below this element (and the element itself) to its
// rect, for drawing and for the pointer: a scroll view's viewport.
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class RectMask2D : public Component {
 public:
  // The clip rect in screen pixels.
  Rect ScreenClipRect() const;
};

}  // namespace engine::ui
