#pragma once
// Sets the scale factor of the root canvas on the same object. With
// ScaleWithScreenSize the canvas is laid out at a reference resolution
// (e.g. 1080x1920) and scaled to the screen, matching its width (match 0),
// its height (match 1) or a log-space blend between them.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 = width, 1 = height

  // Canvas units to pixels for a screen of this size (never zero or negative).
  float ComputeScaleFactor(Vec2 screenSize) const;
};

}  // namespace engine::ui
