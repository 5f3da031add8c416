/*
 * Static access to the current engine's InputState. Each call looks the state up anew and nothing
 * is kept here, so answers follow whichever engine is current. Feeds go straight to that state,
 * while queries first check that an engine exists and fall back to a neutral value.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"

namespace engine {

namespace {
InputState& State() { return Engine::Current().Service<InputState>(); }
// Queries answer "nothing" when no engine runs; feeding needs one.
const InputState* StateIfAny() { return Engine::HasCurrent() ? &State() : nullptr; }
}  // namespace

void Input::FeedPointerDown(Vec2 p, bool touch) { State().PointerDown(p, touch); }
void Input::FeedPointerMove(Vec2 p, bool touch) { State().PointerMove(p, touch); }
void Input::FeedPointerUp(Vec2 p, bool touch) { State().PointerUp(p, touch); }
void Input::FeedMouseButton(int button, bool down) { State().MouseButton(button, down); }
void Input::FeedKey(KeyCode key, bool down) { State().Key(key, down); }
void Input::FeedText(const std::string& utf8) { State().Text(utf8); }

// Without an engine this gives (0, 0), which a caller cannot tell from a pointer really at the
// origin.
Vec2 Input::MousePosition() {
  auto* s = StateIfAny();
  return s ? s->MousePosition() : Vec2(0.0f);
}
bool Input::GetMouseButton(int b) {
  auto* s = StateIfAny();
  // The null test has to come first, as && then skips the call; the button and key queries below
  // rely on the same order.
  return s && s->MouseButtonHeld(b);
}
bool Input::GetMouseButtonDown(int b) {
  auto* s = StateIfAny();
  return s && s->MouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = StateIfAny();
  return s && s->MouseButtonUp(b);
}
bool Input::GetKey(KeyCode key) {
  auto* s = StateIfAny();
  return s && s->KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
  auto* s = StateIfAny();
  return s && s->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  auto* s = StateIfAny();
  return s && s->KeyUp(key);
}
std::string Input::InputString() {
  auto* s = StateIfAny();
  return s ? s->TextThisFrame() : std::string();
}

// The fallback is the built-in constant, not zero, so code that compares durations with it still
// gets a usable limit.
float Input::DefaultTapTime() {
  auto* s = StateIfAny();
  return s ? s->DefaultTapTime() : InputState::DEFAULT_TAP_TIME;
}
// Has no fallback, unlike the getter: an engine must be current.
void Input::SetDefaultTapTime(float seconds) { State().SetDefaultTapTime(seconds); }

}  // namespace engine
