/*
 * Reduces the flags set by pointer and selection events to one state and fades the target
 * graphic's tint to that state's colour. The event handlers don't touch the tint: LateUpdate works
 * out the state anew and starts a fade when the wanted colour differs, so changes to the
 * interactable flag, a canvas group or the colours need no notification.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace engine::ui {

void Selectable::Awake() {
  // A target set before Awake is kept.
  if (!target_) target_ = Weak<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() { SnapTint(); }

// The flags are cleared so that the control doesn't come back hovered or pressed; OnEnable then
// snaps to the state's colour instead of fading from the white left here.
void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  selected_ = false;
  if (Graphic* g = target_.Get(); g && transition == Transition::ColorTint) g->tint = Vec4(1.0f);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::Resolve(gameObject()).interactable;
}

// The order is the priority: a selected control under the pointer shows Selected, not Highlighted,
// and a press overrides both.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Vec4 Selectable::StateColor() const {
  Vec4 c;
  switch (CurrentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  return glm::clamp(c * colors.colorMultiplier, Vec4(0.0f), Vec4(1.0f));
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  Select();
}

// selected_ isn't set here but by OnSelect. Without a current event system this does nothing.
void Selectable::Select() {
  if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::SnapTint() {
  Graphic* g = target_.Get();
  if (!g || transition != Transition::ColorTint) return;
  fadeFrom_ = fadeTo_ = StateColor();
  // Marks the fade as finished, so the next LateUpdate holds this colour.
  fadeElapsed_ = colors.fadeDuration;
  g->tint = fadeTo_;
}

void Selectable::LateUpdate() {
  Graphic* g = target_.Get();
  if (!g || transition != Transition::ColorTint) return;
  Vec4 want = StateColor();
  if (want != fadeTo_) {
    // Starting from the tint now on screen avoids a jump when the state changes in mid-fade.
    fadeFrom_ = g->tint;
    fadeTo_ = want;
    fadeElapsed_ = 0;
  }
  fadeElapsed_ += Time::UnscaledDeltaTime();
  // With a duration of 0.1 s, 0.025 s elapsed gives t = 0.25. A duration of 0 goes straight to the
  // new colour without dividing.
  float t = colors.fadeDuration > 0 ? std::min(fadeElapsed_ / colors.fadeDuration, 1.0f) : 1.0f;
  g->tint = glm::mix(fadeFrom_, fadeTo_, t);
}

}  // namespace engine::ui
