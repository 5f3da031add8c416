#pragma once
// An on/off control: a click flips it and onValueChanged tells the new
// state. Its check mark graphic shows only while it is on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Tells the listeners when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  Graphic* Checkmark() const { return checkmark_.Get(); }
  void SetCheckmark(Graphic* graphic);

  uint32_t HandledEvents() const override { return Selectable::HandledEvents() | PointerClick; }
  void OnPointerClick(PointerEventData&) override;
  void OnEnable() override;

 private:
  void ShowCheckmark();
  bool isOn_ = false;
  Weak<Graphic> checkmark_;
};

}  // namespace engine::ui
