/*
 * Scrolls by writing the content's anchored position. Drags, the wheel and coasting go through
 * MoveContentTo, which drops the axes that are switched off, adds the correction from ClampOffset
 * and reports a change; SetNormalizedPosition works out its own target and writes it directly.
 * Bounds gives the clamping and the normalized position the same pair of rects in viewport space.
 * OnBeginDrag stores the starting points that OnDrag measures from, while LateUpdate estimates the
 * drag's speed and lets the content coast on it after release.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

// The content's world corners are taken into viewport space and boxed, so its scale and rotation
// count. On false, neither output has been written.
bool ScrollRect::Bounds(Rect& view, Rect& content) const {
  RectTransform* viewport = Viewport();
  RectTransform* c = content_.Get();
  if (!viewport || !c) return false;
  view = viewport->rect();
  auto corners = c->WorldCorners();
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (const Vec3& corner : corners) {
    Vec2 p(viewport->transform().InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec2 pivot = c->Pivot();
  // A view 300 tall with content 100 tall leaves an excess of 200. With pivot y = 1 all of it goes
  // below the content, so clamping holds the content at the top of the view.
  for (int a = 0; a < 2; ++a) {
    float excess = view.size()[a] - (hi[a] - lo[a]);
    if (excess > 0) {
      lo[a] -= excess * pivot[a];
      hi[a] += excess * (1 - pivot[a]);
    }
  }
  content = Rect::MinMax(lo, hi);
  return true;
}

Vec2 ScrollRect::ClampOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, content;
  if (!Bounds(view, content)) return offset;
  bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    float lo = content.min()[a] + delta[a];
    float hi = content.max()[a] + delta[a];
    // A negative toMin means a gap at the low edge: with the view at 0 to 300 and the content at
    // 20 to 520, the offset is -20. Bounds makes the content at least as large as the view, so
    // both edges can't have a real gap at once. The 0.001 margin ignores rounding noise.
    float toMin = view.min()[a] - lo;
    float toMax = view.max()[a] - hi;
    if (toMin < -0.001f) {
      offset[a] = toMin;
    } else if (toMax > 0.001f) {
      offset[a] = toMax;
    }
  }
  return offset;
}

Vec2 ScrollRect::MoveContentTo(Vec2 position) {
  RectTransform* c = content_.Get();
  if (!c) return position;
  Vec2 current = c->AnchoredPosition();
  Vec2 delta = position - current;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // The clamp is worked out for the delta left after the switched-off axes are zeroed, so it
  // corrects the move that is really made.
  Vec2 target = current + delta + ClampOffset(delta);
  if (target != current) {
    c->SetAnchoredPosition(target);
    onValueChanged.Invoke(NormalizedPosition());
  }
  return target;
}

Vec2 ScrollRect::NormalizedPosition() const {
  Rect view, content;
  if (!Bounds(view, content)) return Vec2(0.0f);
  Vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    float hidden = content.size()[a] - view.size()[a];
    // With nothing hidden the ratio below would divide by about zero, so the result is simply one
    // end or the other.
    if (hidden <= 0.001f) {
      out[a] = view.min()[a] > content.min()[a] + 0.001f ? 1.0f : 0.0f;
    } else {
      out[a] = (view.min()[a] - content.min()[a]) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  if (axis < 0 || axis > 1) return;
  Rect view, content;
  RectTransform* c = content_.Get();
  if (!c || !Bounds(view, content)) return;
  float hidden = content.size()[axis] - view.size()[axis];
  if (hidden <= 0) return;
  if (movementType == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
  // The inverse of NormalizedPosition: with 500 units hidden, a value of 1 puts the content's low
  // edge 500 below the view's. The horizontal and vertical flags are not consulted here.
  float delta = (view.min()[axis] - value * hidden) - content.min()[axis];
  Vec2 position = c->AnchoredPosition();
  position[axis] += delta;
  velocity_ = Vec2(0.0f);
  if (delta != 0) {
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(NormalizedPosition());
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* viewport = Viewport();
  RectTransform* c = content_.Get();
  if (!IsActiveAndEnabled() || !viewport || !c) return;
  // From the press, not from where the drag threshold was crossed: the
  // content stays under the finger.
  if (!viewport->ScreenPointToLocalPointInRectangle(data.pressPosition, pointerStart_)) return;
  contentStart_ = c->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* viewport = Viewport();
  if (!dragging_ || !viewport) return;
  Vec2 local;
  if (!viewport->ScreenPointToLocalPointInRectangle(data.position, local)) return;
  // Measured from the start of the drag, not from the last event, so clamping adds no drift: a
  // pointer that overshot the end must come back before the content moves again.
  MoveContentTo(contentStart_ + (local - pointerStart_));
}

void ScrollRect::OnScroll(PointerEventData& data) {
  RectTransform* c = content_.Get();
  if (!IsActiveAndEnabled() || !c) return;
  // Wheel up (positive) brings the start of the content into view.
  Vec2 delta(data.scrollDelta.x, -data.scrollDelta.y);
  // With one axis enabled, the stronger wheel component drives it, so a sideways wheel scrolls a
  // vertical list too.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  velocity_ = Vec2(0.0f);
  MoveContentTo(c->AnchoredPosition() + delta * scrollSensitivity);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
  // Otherwise the first drag after enabling could take a jump from an old position as speed.
  hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  float dt = Time::UnscaledDeltaTime();
  Vec2 position = c->AnchoredPosition();
  if (!dragging_) {
    if (inertia && velocity_ != Vec2(0.0f) && dt > 0) {
      // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of 0.05
      // s slow it as much as one of 0.1 s. Speeds under 1 unit per second then become 0, so the
      // coasting ends.
      velocity_ *= std::pow(decelerationRate, dt);
      for (int a = 0; a < 2; ++a)
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
      Vec2 want = position + velocity_ * dt;
      Vec2 got = MoveContentTo(want);
      for (int a = 0; a < 2; ++a)
        if (std::abs(got[a] - want[a]) > 0.001f) velocity_[a] = 0;  // ran into the end
    } else if (!inertia) {
      velocity_ = Vec2(0.0f);
    }
    // Content that shrank or moved from code comes back inside the limits.
    if (movementType == MovementType::Clamped && ClampOffset(Vec2(0.0f)) != Vec2(0.0f))
      MoveContentTo(c->AnchoredPosition());
  } else if (inertia && hasPrevious_ && dt > 0) {
    // The speed is smoothed over frames: at dt = 0.02 the newest sample weighs 0.2, and from 0.1 s
    // up it replaces the old speed.
    Vec2 now = (position - previous_) / dt;
    velocity_ = glm::mix(velocity_, now, std::min(dt * 10.0f, 1.0f));
  }
  // Read again, because coasting or clamping may have moved the content since `position` was
  // taken.
  previous_ = c->AnchoredPosition();
  hasPrevious_ = true;
}

}  // namespace engine::ui
