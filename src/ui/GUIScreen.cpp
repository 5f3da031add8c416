/*
 * Runs a screen's life through its canvas group: opening and closing both go through Fade, which
 * calls the matching post step when the alpha arrives. The closing step ends by destroying the
 * game object, so pointers to the screen must not be kept past it.
 */
#include "ui/GUIScreen.h"

#include "core/Messenger.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITweens.h"

using engine::ui::CanvasGroup;

void GUIScreen::SetupPopup() {
  canvas_ = GetComponentInChildren<engine::ui::Canvas>(true);
  if (auto* c = canvas_.Get()) c->sortingOrder = SortOrder;
  viewCG_ = GetComponent<CanvasGroup>();
  setUp_ = true;
  if (CanvasGroup* group = viewCG_.Get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
}

CanvasGroup* GUIScreen::Group() {
  if (!viewCG_) viewCG_ = GetComponent<CanvasGroup>();
  return viewCG_.Get();
}

void GUIScreen::Fade(float alpha, float duration, void (GUIScreen::*done)()) {
  // A close that starts while the screen still fades in takes over from it.
  fade_.Kill();
  CanvasGroup* group = Group();
  // Without a group there is nothing to fade, so the final step runs at once; otherwise the screen
  // would never finish opening or closing.
  if (!group) {
    (this->*done)();
    return;
  }
  fade_ = engine::ui::UITweens::DOFade(*group, alpha, duration)
              .SetUpdate(FadeOnRealTime)
              .OnComplete([this, done] { (this->*done)(); });
}

void GUIScreen::OpenPopup() {
  OnPreShow();
  // Input is accepted from the start of the fade-in, not from its end.
  if (ScreenIsInteractable) {
    if (CanvasGroup* group = Group()) {
      group->interactable = true;
      group->blocksRaycasts = true;
    }
  }
  Fade(1.0f, ShowAnimTime, &GUIScreen::OnPostShow);
}

void GUIScreen::OnPreShow() {
  PreOpenEvent.Invoke();
  if (LockInputWhileOpen) Messenger::Broadcast<Message::LockInput>(true);
}

void GUIScreen::OnPostShow() { PostOpenEvent.Invoke(); }

void GUIScreen::ClosePopup() {
  PreCloseEvent.Invoke();
  // Made inert before the fade, so a button cannot be pressed on a disappearing screen.
  LockInteractable();
  Fade(0.0f, CloseAnimTime, &GUIScreen::OnPostClose);
}

void GUIScreen::ClosePopup(float delay) {
  if (delay <= 0) {
    ClosePopup();
    return;
  }
  // Dies with the screen, so a screen gone by then is not closed twice.
  engine::Tweens::DelayedCall(this, delay, [this] { ClosePopup(); });
}

void GUIScreen::OnPostClose() {
  PostCloseEvent.Invoke();
  // Pairs with the lock in OnPreShow, so LockInputWhileOpen must not change while the screen is
  // open. The game's taps stay locked through the whole fade-out.
  if (LockInputWhileOpen) Messenger::Broadcast<Message::LockInput>(false);
  gameObject().GetScene().Destroy(&gameObject());
}

// Only raises the event; it does not start a close.
void GUIScreen::OnPreClose() { PreCloseEvent.Invoke(); }

// Changes the alpha alone: input flags stay as they are and a running fade is not stopped.
void GUIScreen::ForceVisibility(bool guiVisible) {
  if (!setUp_) return;
  if (CanvasGroup* group = Group()) group->alpha = guiVisible ? 1.0f : 0.0f;
}

void GUIScreen::LockInteractable() {
  if (CanvasGroup* group = Group()) {
    group->interactable = false;
    group->blocksRaycasts = false;
  }
}
