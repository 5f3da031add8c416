#pragma once
// The pointer as the event system sees it, handed to every pointer event.
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace engine::ui {

struct PointerEventData {
  Vec2 position{0.0f};       // screen pixels, origin bottom-left
  Vec2 delta{0.0f};          // movement since the last event
  Vec2 pressPosition{0.0f};  // where the current press started
  Vec2 scrollDelta{0.0f};    // wheel notches; positive y scrolls up
  // The object under the pointer (the graphic hit), and the objects that
  // took the press and the drag.
  Weak<GameObject> hit;
  Weak<GameObject> pointerPress;
  Weak<GameObject> rawPointerPress;
  Weak<GameObject> pointerDrag;
  bool pressed = false;  // the button is held
  bool dragging = false;
  bool eligibleForClick = false;
  // Handlers of InitializePotentialDrag may turn this off to drag at once.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = -1;
};

}  // namespace engine::ui
