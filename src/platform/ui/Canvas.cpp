/*
 * Fits a root canvas to the screen and works out the draw order and scale of nested ones.
 * Ancestors are searched afresh on each query, so reparenting or disabling a canvas takes effect
 * at once. Enabling registers with the UISystem and forces a layout; later layouts run only when
 * the screen size or scale changes.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine::ui {

// Adds the RectTransform if the object has none, and links it back to this canvas so that it can
// ask to be driven.
RectTransform& Canvas::rectTransform() const {
  if (RectTransform* rt = rect_.Get()) return *rt;
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rt->drivingCanvas_ = Weak<Canvas>(const_cast<Canvas*>(this));
  rect_ = Weak<RectTransform>(rt);
  return *rt;
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable() {
  gameObject().GetScene().GetEngine().Service<UISystem>().AddCanvas(this);
  // No real screen has a negative size, so this forces a layout even if nothing changed while
  // disabled.
  laidOutFor_ = Vec3(-1.0f);
  LayoutIfScreenChanged();
}

void Canvas::OnDisable() {
  gameObject().GetScene().GetEngine().Service<UISystem>().RemoveCanvas(this);
}

void Canvas::OnDestroy() {
  if (RectTransform* rt = rect_.Get()) rt->drivingCanvas_.Reset();
}

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
    for (auto* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() {
  // Keeps climbing after a match, so the topmost enabled canvas wins.
  Canvas* root = this;
  for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
    for (auto* c : o->GetComponents<Canvas>())
      if (c->Enabled()) root = c;
  return root;
}

int Canvas::RenderOrder() const {
  if (overrideSorting || IsRootCanvas()) return sortingOrder;
  for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
    for (auto* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return c->RenderOrder();
  return sortingOrder;
}

Vec2 Canvas::ScreenSize() const {
  const ScreenState& s = gameObject().GetScene().GetEngine().Screen();
  return Vec2(static_cast<float>(s.width), static_cast<float>(s.height));
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
  for (auto* scaler : gameObject().GetComponents<CanvasScaler>())
    if (scaler->Enabled()) return scaler->ComputeScaleFactor(ScreenSize());
  return 1.0f;
}

bool Canvas::DrivesRect() const { return Enabled() && IsRootCanvas(); }

void Canvas::DriveRootRect(RectTransform& rt) const {
  Vec2 screen = ScreenSize();
  float scale = ScaleFactor();
  rt.anchorMin_ = Vec2(0.0f);
  rt.anchorMax_ = Vec2(0.0f);
  rt.pivot_ = Vec2(0.5f);
  // At 1920x1080 and scale 2 the rect is 960x540 units, and the local scale of 2 brings it back to
  // 1920x1080 pixels.
  rt.sizeDelta_ = screen / scale;
  rt.anchoredPosition_ = screen * 0.5f;
  Transform& t = transform();
  // Dividing by the parent's scale keeps the world scale at (scale, scale, 1).
  Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3(1.0f);
  Vec3 localScale(scale / parentScale.x, scale / parentScale.y, 1.0f / parentScale.z);
  if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
  Vec3 position(screen * 0.5f, 0.0f);
  if (t.Position() != position) t.SetPosition(position);
  if (t.Rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
}

void Canvas::LayoutIfScreenChanged() {
  if (!IsRootCanvas()) return;
  // The scale is compared too, so a changed scaler setting re-lays the tree at the same
  // resolution.
  Vec3 now(ScreenSize(), ScaleFactor());
  if (now == laidOutFor_) return;
  laidOutFor_ = now;
  rectTransform().RefreshTree();
}

}  // namespace engine::ui
