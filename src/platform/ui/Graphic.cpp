/*
 * Ties a graphic to its RectTransform, which it looks up once and then holds weakly, and to the
 * nearest canvas above it.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const {
  if (RectTransform* rt = rect_.Get()) return *rt;
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  // Added on demand, so callers can rely on the returned reference.
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rect_ = Weak<RectTransform>(rt);
  return *rt;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Awake() { rectTransform(); }

// The sign is dropped, so an element mirrored with scale -2 still gets a scale of 2.
float Graphic::PixelScale() const {
  float s = std::abs(transform().LossyScale().x);
  return s > 0 ? s : 0;
}

bool Graphic::ContainsScreenPoint(Vec2 screenPoint) const {
  return rectTransform().RectangleContainsScreenPoint(screenPoint);
}

}  // namespace engine::ui
