/*
 * Computes an element's local rect and position from its anchors, pivot, size delta and anchored
 * position, all relative to the parent's rect. Results are cached, and reads first call Refresh,
 * which brings the chain of parents up to date from the top down. Setters also refresh before they
 * change a value, so a move made directly on the Transform is taken over under the old settings.
 * Those that can alter the rect then update the children through RefreshTree.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

RectTransform* RectTransform::CreateObject(Scene& scene, std::string name, Transform* parent) {
  GameObject* object = scene.CreateObject(std::move(name), parent);
  return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() { Refresh(); }

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = gameObject().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Reads the parent's cache without refreshing it, so the parent must be synced first. Without a
// RectTransform on the direct parent, the anchors all fall on the local origin.
Rect RectTransform::ParentLocalRect() const {
  RectTransform* parent = ParentRect();
  return parent ? parent->cachedRect_ : Rect{};
}

// The point anchoredPosition_ is measured from. In a parent rect from (-100, -50) to (100, 50),
// both anchors at (0, 1) give (-100, 50), the top-left corner; anchors 0 to 1 with a centred pivot
// give (0, 0).
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  Vec2 lo = parent.min() + anchorMin_ * parent.size();
  Vec2 hi = parent.min() + anchorMax_ * parent.size();
  return lo + (hi - lo) * pivot_;
}

void RectTransform::Refresh() const {
  if (RectTransform* parent = ParentRect()) parent->Refresh();
  SyncSelf();
}

// Reconciles the two places a position is kept. If the Transform differs from what was last
// written here, someone moved it and the anchored position follows; otherwise the anchored
// position holds and the Transform follows the parent's rect.
void RectTransform::SyncSelf() const {
  auto* self = const_cast<RectTransform*>(this);
  if (Canvas* canvas = drivingCanvas_.Get(); canvas && canvas->DrivesRect()) {
    canvas->DriveRootRect(*self);
    Vec3 lp = transform().LocalPosition();
    // Recorded so that the canvas's own placement is not later mistaken for an outside move.
    written_ = Vec2(lp);
    adopted_ = true;
    cachedRect_ =
        Rect{-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
    return;
  }
  Rect parent = ParentLocalRect();
  Vec2 ref = AnchorReference(parent);
  Vec3 lp = transform().LocalPosition();
  if (!adopted_ || Vec2(lp) != written_) {
    // With the reference at x 10, a Transform moved to x 25 gives an anchored x of 15.
    anchoredPosition_ = Vec2(lp) - ref;
    adopted_ = true;
  }
  Vec2 span = (anchorMax_ - anchorMin_) * parent.size();
  // Anchors 0 to 1 in a 200 wide parent with a size delta of -20 give a width of 180; a centred
  // pivot puts the rect at -90 to 90.
  Vec2 size = span + sizeDelta_;
  cachedRect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  Vec2 want = ref + anchoredPosition_;
  if (want != Vec2(lp)) transform().SetLocalPosition(Vec3(want, lp.z));
  written_ = want;
}

// Enough for a plain move: the rect keeps its size, and children are placed relative to it, so
// they need no update.
void RectTransform::WriteLocalPosition() const {
  Vec2 want = AnchorReference(ParentLocalRect()) + anchoredPosition_;
  Vec3 lp = transform().LocalPosition();
  if (want != Vec2(lp)) transform().SetLocalPosition(Vec3(want, lp.z));
  written_ = want;
}

// Parents go before children, because each child reads its parent's cached rect. The walk does not
// pass through a child that has no RectTransform.
void RectTransform::RefreshTree() {
  SyncSelf();
  for (auto& child : gameObject().Children())
    if (auto* rt = child->GetComponent<RectTransform>()) rt->RefreshTree();
}

Vec2 RectTransform::AnchoredPosition() const {
  Refresh();
  return anchoredPosition_;
}

Vec2 RectTransform::SizeDelta() const {
  Refresh();
  return sizeDelta_;
}

// Distance of the lower-left corner from the lower anchor. Anchored at 10 with size delta 40 and
// pivot 0.5, the offsets are -10 here and 30 in OffsetMax.
Vec2 RectTransform::OffsetMin() const {
  Refresh();
  return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vec2 RectTransform::OffsetMax() const {
  Refresh();
  return anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

Rect RectTransform::rect() const {
  Refresh();
  return cachedRect_;
}

void RectTransform::SetAnchorMin(Vec2 anchor) { SetAnchors(anchor, anchorMax_); }

void RectTransform::SetAnchorMax(Vec2 anchor) { SetAnchors(anchorMin_, anchor); }

// The anchored position and size delta keep their numbers, so the element itself may move or
// resize.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Refresh();
  anchorMin_ = min;
  anchorMax_ = max;
  RefreshTree();
}

void RectTransform::SetPivot(Vec2 pivot) {
  Refresh();
  pivot_ = pivot;
  RefreshTree();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Refresh();
  anchoredPosition_ = position;
  WriteLocalPosition();
}

void RectTransform::SetSizeDelta(Vec2 size) {
  Refresh();
  sizeDelta_ = size;
  RefreshTree();
}

// Moves the lower-left corner and leaves the upper-right where it is. From anchored 10, size 40,
// pivot 0.5, an offset of 0 shifts by 10: size 30, anchored 15, and OffsetMax is still 30.
void RectTransform::SetOffsetMin(Vec2 offset) {
  Refresh();
  Vec2 shift = offset - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= shift;
  anchoredPosition_ += shift * (Vec2(1.0f) - pivot_);
  RefreshTree();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Refresh();
  Vec2 shift = offset - (anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_));
  sizeDelta_ += shift;
  // The pivot's share of the growth, which keeps OffsetMin unchanged.
  anchoredPosition_ += shift * pivot_;
  RefreshTree();
}

void RectTransform::Stretch() {
  Refresh();
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(1.0f);
  sizeDelta_ = Vec2(0.0f);
  anchoredPosition_ = Vec2(0.0f);
  RefreshTree();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Refresh();
  if (axis < 0 || axis > 1) return;
  float parentSize = ParentLocalRect().size()[axis];
  // Takes off what the anchors already span: a width of 150 in a 200 wide parent with anchors 0 to
  // 1 needs a delta of -50.
  sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  RefreshTree();
}

// Order is lower-left, upper-left, upper-right, lower-right in the element's own axes.
std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Refresh();
  const Rect& r = cachedRect_;
  glm::mat4 m = transform().LocalToWorldMatrix();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.xMin, r.yMin), at(r.xMin, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin)};
}

// The axis-aligned box around the corners, so for a rotated element it is larger than the element.
Rect RectTransform::ScreenRect() const {
  auto corners = WorldCorners();
  Vec2 lo(corners[0]), hi(corners[0]);
  for (auto& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(Vec2 screenPoint, Vec2& localPoint) const {
  Refresh();
  glm::mat4 m = transform().LocalToWorldMatrix();
  // The element's plane in world space; the screen ray runs along z.
  Vec3 origin(m * Vec4(0, 0, 0, 1));
  Vec3 normal = glm::cross(Vec3(m[0]), Vec3(m[1]));
  // The plane is seen edge-on or the scale has collapsed, so there is no single hit point.
  // localPoint is left untouched.
  if (std::abs(normal.z) < 1e-6f * glm::length(normal) || glm::length(normal) < 1e-12f)
    return false;
  // Solve dot(P - origin, normal) = 0 for P = (x, y, z).
  float z =
      origin.z -
      (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
  Vec3 local(glm::inverse(m) * Vec4(screenPoint.x, screenPoint.y, z, 1.0f));
  localPoint = Vec2(local);
  return true;
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 localPoint) const {
  Refresh();
  return Vec2(transform().LocalToWorldMatrix() * Vec4(localPoint, 0.0f, 1.0f));
}

bool RectTransform::RectangleContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(screenPoint, local)) return false;
  // The call above has refreshed the cached rect. Testing in local space keeps the answer exact
  // for rotated elements, unlike ScreenRect.
  return cachedRect_.Contains(local);
}

}  // namespace engine::ui
