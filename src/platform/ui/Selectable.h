#pragma once
// Base of the controls (Button, Toggle, Slider, InputField, Dropdown). It
// tracks the pointer (hovered, pressed) and the selection, and tints its
// target graphic with the colour of its state: normal, highlighted (hover),
// pressed, selected, disabled. A control is interactable when its own flag
// and every canvas group above it allow; a control that is not reacts to
// nothing and shows the disabled colour.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEventHandler.h"

namespace engine::ui {

class Selectable : public Component, public UIEventHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  struct ColorBlock {
    Vec4 normalColor{1.0f};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 selectedColor{1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  // The graphic tinted (defaults to a graphic on the same object).
  Graphic* TargetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* graphic) { target_ = Weak<Graphic>(graphic); }

  bool IsInteractable() const;
  SelectionState CurrentSelectionState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }
  // Makes this the event system's selected control.
  void Select();

  uint32_t HandledEvents() const override {
    return PointerEnter | PointerExit | PointerDown | PointerUp | UIEventHandler::Select | Deselect;
  }
  void OnPointerEnter(PointerEventData&) override { pointerInside_ = true; }
  void OnPointerExit(PointerEventData&) override { pointerInside_ = false; }
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData&) override { pointerDown_ = false; }
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // Sets the tint at once (no fade), e.g. when switched on.
  void SnapTint();

 private:
  Vec4 StateColor() const;
  Weak<Graphic> target_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  Vec4 fadeFrom_{1.0f};
  Vec4 fadeTo_{1.0f};
  float fadeElapsed_ = 0;
};

}  // namespace engine::ui
