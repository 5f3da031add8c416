/*
 * Raises onClick only while the button is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
