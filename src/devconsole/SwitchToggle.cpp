#include "devconsole/SwitchToggle.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITweens.h"

namespace KIVExtensions::ConfigGUI {

void SwitchToggle::OnEnable() {
  if (!toggle || !uiHandleRectTransform) return;
  toggle->onValueChanged.AddListener([this](bool on) { OnSwitch(on); }, this);
  engine::GameObject& handle = uiHandleRectTransform->gameObject();
  handleImage = handle.GetComponent<engine::ui::Image>();
  engine::Transform* parent = handle.transform().Parent();
  backgroundImage = parent ? parent->gameObject().GetComponent<engine::ui::Image>() : nullptr;
  // Taken when enabled, as the row was authored; a later enabling takes them
  // again only if the switch is off, so the mirrored "on" state is not taken
  // for the authored one.
  if (!taken_ || !toggle->IsOn()) {
    if (backgroundImage) backgroundDefaultColor = backgroundImage->color;
    if (handleImage) handleDefaultColor = handleImage->color;
    handlePosition = uiHandleRectTransform->AnchoredPosition();
    taken_ = true;
  }
  if (toggle->IsOn()) OnSwitch(true);
}

void SwitchToggle::OnDisable() {
  if (toggle) toggle->onValueChanged.RemoveListeners(this);
}

void SwitchToggle::OnSwitch(bool on) {
  using engine::ui::UITweens;
  if (uiHandleRectTransform)
    UITweens::DOAnchorPos(*uiHandleRectTransform, on ? -handlePosition : handlePosition,
                          HANDLE_DURATION)
        .SetEase(engine::Ease::InOutBack);
  if (backgroundImage)
    UITweens::DOColor(*backgroundImage, on ? backgroundActiveColor : backgroundDefaultColor,
                      BACKGROUND_DURATION);
  if (handleImage)
    UITweens::DOColor(*handleImage, on ? handleActiveColor : handleDefaultColor, HANDLE_DURATION);
}

}  // namespace KIVExtensions::ConfigGUI
