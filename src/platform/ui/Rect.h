#pragma once
// An axis-aligned rectangle: its lower-left corner and its size. Used for a
// RectTransform's local rect (relative to its pivot) and for screen rects
// (pixels, origin bottom-left).
#include <algorithm>

#include "platform/scene/Transform.h"

namespace engine::ui {

struct Rect {
  float xMin = 0;
  float yMin = 0;
  float width = 0;
  float height = 0;

  static Rect MinMax(Vec2 min, Vec2 max) {
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
  }

  float xMax() const { return xMin + width; }
  float yMax() const { return yMin + height; }
  Vec2 min() const { return Vec2(xMin, yMin); }
  Vec2 max() const { return Vec2(xMax(), yMax()); }
  Vec2 size() const { return Vec2(width, height); }
  Vec2 center() const { return Vec2(xMin + width * 0.5f, yMin + height * 0.5f); }
  bool Empty() const { return width <= 0 || height <= 0; }

  // Edges included, so a point on the border of two touching rects is in both.
  bool Contains(Vec2 p) const {
    return p.x >= xMin && p.x <= xMax() && p.y >= yMin && p.y <= yMax();
  }

  // The overlap, empty (zero size) when there is none.
  Rect Intersect(const Rect& o) const {
    Vec2 lo = glm::max(min(), o.min());
    Vec2 hi = glm::min(max(), o.max());
    hi = glm::max(hi, lo);
    return MinMax(lo, hi);
  }

  bool operator==(const Rect& o) const {
    return xMin == o.xMin && yMin == o.yMin && width == o.width && height == o.height;
  }
};

}  // namespace engine::ui
