/*
 * Pulses a tutorial hand in a routine that runs on its owner, and tears the hint down.
 */
#include "ui/HandPulse.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

engine::Routine HandPulse::Run(engine::Weak<engine::GameObject> hand) {
  while (true) {
    engine::GameObject* h = hand.Get();
    if (!h) co_return;
    engine::Tweens::Scale(h->transform(), SMALL, TIME).SetEase(engine::Ease::Linear);
    co_await engine::WaitSeconds(TIME);
    // Looked up again after the wait, because the hand may have been destroyed meanwhile and the
    // old pointer would dangle.
    if (!(h = hand.Get())) co_return;
    engine::Tweens::Scale(h->transform(), 1.0f, TIME).SetEase(engine::Ease::Linear);
    co_await engine::WaitSeconds(TIME);
  }
}

bool HandPulse::End(engine::Component& owner, engine::Weak<engine::GameObject>& hand,
                    engine::GameObject* background) {
  engine::GameObject* h = hand.Get();
  if (!h) return false;
  // Stops every routine of the owner, not just the pulse, so an owner must not run others that
  // should outlive the hint.
  owner.StopAllRoutines();
  engine::Tweens::Complete(h->transform());
  if (background) background->SetActive(false);
  h->GetScene().Destroy(h);
  hand.Reset();
  return true;
}
