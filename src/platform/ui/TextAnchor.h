#pragma once
// Where a text block sits in its rect.
namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1: the share of the free width left of the line.
inline float HorizontalShare(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0, 0.5 or 1: the share of the free height above the block.
inline float VerticalShare(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine::ui
