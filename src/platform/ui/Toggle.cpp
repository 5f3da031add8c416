/*
 * Keeps an on/off flag mirrored in the check mark's tint alpha; a click goes through SetIsOn,
 * which calls the listeners last, once flag and graphic agree.
 */
#include "platform/ui/Toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
  // A listener that sets the same value again stops here instead of recursing.
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckmark();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::SetCheckmark(Graphic* graphic) {
  checkmark_ = Weak<Graphic>(graphic);
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = checkmark_.Get()) g->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckmark();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine::ui
