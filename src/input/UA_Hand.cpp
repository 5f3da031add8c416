/*
 * Moves a hand holder to the pointer each frame and tweens its tilt and scale when the left button
 * goes down or up. Start picks the shown hand, caches half the screen size and sets the resting
 * pose; Update reads keys first, then follows. Holders left null are skipped.
 */
#include "input/UA_Hand.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UITweens.h"

namespace {
engine::Quat AboutZ(float degrees) { return engine::Euler(0.0f, 0.0f, degrees); }
}  // namespace

void UA_Hand::SetActiveHand() {
  // An index outside the list hides all hands and leaves this null, which turns the tilt off.
  handRotationHolder = nullptr;
  for (size_t i = 0; i < HandsTR.size(); ++i) {
    engine::ui::RectTransform* hand = HandsTR[i];
    if (!hand) continue;
    const bool active = static_cast<int>(i) == currentHandIndex;
    hand->gameObject().SetActive(active);
    if (active) handRotationHolder = hand;
  }
}

void UA_Hand::Start() {
  handScaleHolder = handPositionHolder;
  SetActiveHand();
  halfWidth = static_cast<float>(engine::ui::Screen::Width()) * 0.5f;
  halfHeight = static_cast<float>(engine::ui::Screen::Height()) * 0.5f;
  if (Rotate && handRotationHolder)
    handRotationHolder->transform().SetLocalRotation(AboutZ(normalZRotation));
  if (Scale && handScaleHolder)
    handScaleHolder->transform().SetLocalScale(engine::Vec3(normalScale));
  isHandVisible = startVisible;
  if (handHolderCanvasGroup) handHolderCanvasGroup->alpha = isHandVisible ? 1.0f : 0.0f;
}

void UA_Hand::TweenHand(float zRotation, float scale) {
  if (Rotate && handRotationHolder)
    engine::Tweens::LocalRotate(handRotationHolder->transform(), AboutZ(zRotation),
                                rotationAnimTime);
  if (Scale && handScaleHolder)
    engine::Tweens::Scale(handScaleHolder->transform(), scale, scaleAnimTime);
}

void UA_Hand::Update() {
  if (showHideKey != engine::KeyCode::None && engine::Input::GetKeyDown(showHideKey)) {
    // The fade goes to the opposite of the present state, so the flag flips only after it: visible
    // fades to 0, then becomes false.
    if (handHolderCanvasGroup)
      engine::ui::UITweens::DOFade(*handHolderCanvasGroup, isHandVisible ? 0.0f : 1.0f,
                                   showHideAnimTime);
    isHandVisible = !isHandVisible;
  }
  if (stopStartMouseFollowKey != engine::KeyCode::None &&
      engine::Input::GetKeyDown(stopStartMouseFollowKey))
    follow = !follow;
  // While following is off, button tweens are skipped too.
  if (!follow) return;

  currentMousePos = engine::Input::MousePosition();
  // Moves the origin from the screen's corner to its centre: at 1920 by 1080, a pointer at (1200,
  // 540) gives (240, 0).
  currentHandPos = engine::Vec2(currentMousePos.x - halfWidth, currentMousePos.y - halfHeight);
  if (handPositionHolder) handPositionHolder->SetAnchoredPosition(currentHandPos + posOffset);

  if (engine::Input::GetMouseButtonDown(0)) TweenHand(downZRotation, downScale);
  if (engine::Input::GetMouseButtonUp(0)) TweenHand(normalZRotation, normalScale);
}
