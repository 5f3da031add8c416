#pragma once
// A push button: onClick runs when a press on it is released over it (and
// it is interactable). Its target graphic is tinted on hover and press.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  // Clicks it from code, as a real click would (nothing if not interactable).
  void Press();

  uint32_t HandledEvents() const override { return Selectable::HandledEvents() | PointerClick; }
  void OnPointerClick(PointerEventData&) override { Press(); }
};

}  // namespace engine::ui
