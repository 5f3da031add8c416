/*
 * Turns a screen size into the number of pixels per canvas unit, using the fixed scaleFactor when
 * either the screen or the reference size is not positive.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  float scale = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
      referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
    float sx = screen.x / referenceResolution.x;
    float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blending logarithms lets opposite ratios cancel: sx = 2 and sy = 0.5 at match 0.5 give
        // 1, where a plain average would give 1.25.
        scale = std::exp2(std::log2(sx) * (1 - match) + std::log2(sy) * match);
        break;
      }
      case ScreenMatchMode::Expand:
        scale = std::min(sx, sy);
        break;
      case ScreenMatchMode::Shrink:
        scale = std::max(sx, sy);
        break;
    }
  }
  return (std::isfinite(scale) && scale > 1e-4f) ? scale : 1e-4f;
}

}  // namespace engine::ui
