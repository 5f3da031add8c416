/*
 * Gives the element's screen bounds as the clip, or an empty rect without a RectTransform.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

Rect RectMask2D::ScreenClipRect() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : Rect{};
}

}  // namespace engine::ui
