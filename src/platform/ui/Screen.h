#pragma once
// The current engine's screen, as the UI and the game read it: size in
// pixels, the safe area (the part not covered by notches and rounded
// corners; pixels, origin bottom-left) and the display's refresh rate.
#include "platform/ui/Rect.h"

namespace engine::ui {

class Screen {
 public:
  static int Width();
  static int Height();
  static Rect SafeArea();
  static int RefreshRate();
  static float DpiScale();
  // Moves at each change of size or safe area (a turn of the phone, a resized
  // window): a layout done once is done again when it differs from the last seen.
  static int Shape();
  // The safe area as anchors (0..1 of the screen): what a panel that fits
  // itself into the safe area sets as its anchorMin and anchorMax.
  static Vec2 SafeAnchorMin();
  static Vec2 SafeAnchorMax();
};

}  // namespace engine::ui
