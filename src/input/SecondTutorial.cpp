#include "input/SecondTutorial.h"

#include <stdexcept>

#include "core/Messenger.h"
#include "input/HandPulse.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Tweens.h"

void SecondTutorial::OnEnable() {
  Messenger::AddListener(Message::ShowSecondTutorial, this, &SecondTutorial::ShowTutorial, 0);
  Messenger::AddListener(Message::OnTap, this, &SecondTutorial::HideHand, 0);
}

void SecondTutorial::OnDisable() {
  Messenger::RemoveListener(Message::ShowSecondTutorial, this, &SecondTutorial::ShowTutorial);
  Messenger::RemoveListener(Message::OnTap, this, &SecondTutorial::HideHand);
}

void SecondTutorial::ShowTutorial(engine::Vec3 pos) {
  engine::Scene& scene = gameObject().GetScene();
  const engine::Template* background = scene.GetEngine().Templates().Find(darkBckgdPrefab);
  if (!background) throw std::runtime_error("Unknown template '" + darkBckgdPrefab + "'");
  darkBckgd = scene.Instantiate(*background);
  hand = scene.Instantiate(handPrefab, pos, engine::Quat(1, 0, 0, 0));
  StartRoutine(ScaleHand());
}

engine::Routine SecondTutorial::ScaleHand() {
  while (true) {
    engine::GameObject* h = hand.Get();
    if (!h) co_return;
    engine::Tweens::Scale(h->transform(), HandPulse::SMALL, HandPulse::TIME).SetEase(engine::Ease::Linear);
    co_await engine::WaitSeconds(HandPulse::TIME);
    if (!(h = hand.Get())) co_return;
    engine::Tweens::Scale(h->transform(), 1.0f, HandPulse::TIME).SetEase(engine::Ease::Linear);
    co_await engine::WaitSeconds(HandPulse::TIME);
  }
}

void SecondTutorial::HideHand(Enemy*) {
  engine::GameObject* h = hand.Get();
  if (!h) return;
  StopAllRoutines();
  engine::Tweens::Complete(h->transform());
  if (engine::GameObject* background = darkBckgd.Get()) background->SetActive(false);
  gameObject().GetScene().Destroy(h);
  hand.Reset();
  SetEnabled(false);
}
