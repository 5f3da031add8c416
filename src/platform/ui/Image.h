#pragma once
// A coloured rectangle, rounded rectangle or circle, optionally textured
// with a sprite and outlined: panels, buttons and bars look right without
// image files.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Shape { Rectangle, RoundedRectangle, Circle };

  Sprite sprite;
  Shape shape = Shape::Rectangle;
  float cornerRadius = 0;  // units of the element (RoundedRectangle)
  bool fillCenter = true;  // false: only the outline
  float outlineWidth = 0;  // units of the element; 0: no outline
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  void Populate(DrawList& list, const DrawState& state) override;
};

}  // namespace engine::ui
