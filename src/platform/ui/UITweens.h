#pragma once
// Tweens of UI values on top of the engine's tweens: a canvas group's or a
// graphic's opacity, a graphic's colour, an element's anchored position and
// size, a slider's value. Each targets the component it changes, so it dies
// with it and Tweens::Kill(component) stops it.
//
//   UITweens::DOFade(*group, 1.0f, 0.3f).OnComplete([this] { OnPostShow(); });
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;
class Slider;

class UITweens {
 public:
  static Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
  static Tween DOFade(Graphic& graphic, float endAlpha, float duration);
  static Tween DOColor(Graphic& graphic, Vec4 endColor, float duration);
  static Tween DOAnchorPos(RectTransform& rect, Vec2 endPosition, float duration);
  static Tween DOSizeDelta(RectTransform& rect, Vec2 endSize, float duration);
  static Tween DOValue(Slider& slider, float endValue, float duration);
};

}  // namespace engine::ui
