/*
 * Turns an image into at most two quads, a fill and then an outline, both copied from one base
 * quad that holds the screen rect and shape. Lengths given in element units are multiplied by
 * PixelScale, because quads are in screen pixels.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

namespace engine::ui {

void Image::Populate(DrawList& list, const DrawState& state) {
  Rect screen = rectTransform().ScreenRect();
  if (screen.Empty()) return;
  float scale = PixelScale();
  DrawList::Quad quad;
  quad.rect = screen;
  quad.shape = shape == Shape::Circle             ? DrawList::Shape::Circle
               : shape == Shape::RoundedRectangle ? DrawList::Shape::RoundedRectangle
                                                  : DrawList::Shape::Rectangle;
  quad.cornerRadius = shape == Shape::RoundedRectangle ? cornerRadius * scale : 0.0f;
  if (fillCenter) {
    DrawList::Quad fill = quad;
    fill.color = DrawColor(color, state);
    if (!sprite.Empty()) {
      fill.texture = list.TextureIndex(sprite.texture);
      fill.uv = sprite.uv;
    }
    if (fill.color.a > 0) Push(list, state, fill);
  }
  // Pushed after the fill, so it follows it in the list. A width of 2 at scale 1.5 becomes 3
  // pixels.
  if (outlineWidth > 0) {
    DrawList::Quad ring = quad;
    ring.color = DrawColor(outlineColor, state);
    ring.outlineWidth = outlineWidth * scale;
    if (ring.color.a > 0) Push(list, state, ring);
  }
}

}  // namespace engine::ui
