/*
 * Compares face and toggle late each frame and calls SetActive only when they differ.
 */
#include "ui/SwitchLook.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Toggle.h"

void SwitchLook::LateUpdate() {
  if (toggle && onFace && onFace->ActiveSelf() != toggle->IsOn()) onFace->SetActive(toggle->IsOn());
}
