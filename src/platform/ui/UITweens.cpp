/*
 * Builds each tween by handing Tweens::To a target, a getter, a setter, the end value and the
 * duration. The getter lets a tween work from the component's current value, so callers give only
 * where it should end. Each method turns its reference into a pointer that serves both as the
 * target and as what the lambdas capture.
 */
#include "platform/ui/UITweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace engine::ui {

// The tweens die with their target, so the raw pointers in the lambdas
// never outlive it.

Tween UITweens::DOFade(CanvasGroup& group, float endAlpha, float duration) {
  CanvasGroup* g = &group;
  return Tweens::To<float>(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration);
}

Tween UITweens::DOFade(Graphic& graphic, float endAlpha, float duration) {
  Graphic* g = &graphic;
  // Touches only the alpha channel, so red, green and blue set elsewhere during the fade are kept.
  return Tweens::To<float>(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration);
}

Tween UITweens::DOColor(Graphic& graphic, Vec4 endColor, float duration) {
  Graphic* g = &graphic;
  // Writes all four channels, so a DOFade running on the same graphic competes with it for
  // color.a.
  return Tweens::To<Vec4>(
      g, [g] { return g->color; }, [g](Vec4 c) { g->color = c; }, endColor, duration);
}

Tween UITweens::DOAnchorPos(RectTransform& rect, Vec2 endPosition, float duration) {
  RectTransform* r = &rect;
  return Tweens::To<Vec2>(
      r, [r] { return r->AnchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); },
      endPosition, duration);
}

Tween UITweens::DOSizeDelta(RectTransform& rect, Vec2 endSize, float duration) {
  RectTransform* r = &rect;
  return Tweens::To<Vec2>(
      r, [r] { return r->SizeDelta(); }, [r](Vec2 s) { r->SetSizeDelta(s); }, endSize, duration);
}

Tween UITweens::DOValue(Slider& slider, float endValue, float duration) {
  Slider* s = &slider;
  return Tweens::To<float>(
      s, [s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, endValue, duration);
}

}  // namespace engine::ui
