#pragma once
// Where a card goes on screen so that it covers none of the given rectangles
// (the board, the HUD's controls): it may take one of a few shapes and shrink
// down to a smallest scale; the largest scale that fits wins, then the shape
// listed first, then the spot nearest the shape's preferred point. Screen
// pixels throughout; no scene object is touched.
#include <optional>
#include <vector>

#include "platform/ui/Rect.h"

struct CardPlacement {
  struct Shape {
    engine::Vec2 size;    // pixels at scale 1
    engine::Vec2 prefer;  // the point the card's centre leans to
  };
  engine::ui::Rect rect;  // where the card lies, at its scale
  float scale = 1;
  size_t shape = 0;  // index into the shapes given

  // `area` is where the card may lie; it keeps `gap` pixels from each of the
  // `keepClear` rectangles. None when no shape fits at `minScale`.
  static std::optional<CardPlacement> Find(const engine::ui::Rect& area,
                                           const std::vector<engine::ui::Rect>& keepClear,
                                           const std::vector<Shape>& shapes, float gap,
                                           float minScale);
};
