#pragma once
// Direct pointer and keyboard input of the current engine. Backends feed
// events at any time; they are applied in order at the input stage of the
// next frame (FrameStage::Input). "Down" and "up" answers last that one frame.
//
// Mouse buttons: 0 left, 1 right, 2 middle. A touch (touch = true) drives the
// touch screen and is also reported as the left mouse button here, so the
// direct queries work on phones; input actions keep the two devices apart.
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/scene/Transform.h"

namespace engine {

class Input {
 public:
  static void FeedPointerDown(Vec2 screenPx, bool touch = false);
  static void FeedPointerMove(Vec2 screenPx, bool touch = false);
  static void FeedPointerUp(Vec2 screenPx, bool touch = false);
  // Buttons other than the left one (and the left one without a position).
  static void FeedMouseButton(int button, bool down);
  static void FeedKey(KeyCode key, bool down);
  // UTF-8 text typed, for text fields.
  static void FeedText(const std::string& utf8);

  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Text typed this frame.
  static std::string InputString();

  // The tap interaction's default maximum press time, in seconds (0.2).
  static float DefaultTapTime();
  static void SetDefaultTapTime(float seconds);
};

}  // namespace engine
