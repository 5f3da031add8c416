/*
 * Reads the current engine's screen state afresh on every call, so results follow a resize or a
 * change of engine without any caching here.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Engine.h"

namespace engine::ui {

namespace {
const ScreenState& State() { return Engine::Current().Screen(); }
// Sizes of zero or less count as 1, keeping the anchor divisions below defined.
Vec2 Size() {
  const ScreenState& s = State();
  return Vec2(s.width > 0 ? static_cast<float>(s.width) : 1.0f,
              s.height > 0 ? static_cast<float>(s.height) : 1.0f);
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
int Screen::RefreshRate() { return State().refreshRate; }
float Screen::DpiScale() { return State().dpiScale; }
int Screen::Shape() { return State().shape; }

Rect Screen::SafeArea() {
  const ScreenState& s = State();
  return Rect{s.safeX, s.safeY, s.safeWidth, s.safeHeight};
}

// A safe area starting at y 100 on a 2000 pixel high screen gives 0.05.
Vec2 Screen::SafeAnchorMin() { return SafeArea().min() / Size(); }
Vec2 Screen::SafeAnchorMax() { return SafeArea().max() / Size(); }

}  // namespace engine::ui
