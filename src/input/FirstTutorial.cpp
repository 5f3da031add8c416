#include "input/FirstTutorial.h"

#include "core/AssetsConfiguration.h"
#include "core/Level.h"
#include "core/Messenger.h"
#include "input/HandPulse.h"
#include "platform/Scene.h"
#include "platform/Tweens.h"

void FirstTutorial::Awake() {
  if (auto* level = GetComponent<Level>()) assetsConfig = level->AssetsConfiguration();
}

void FirstTutorial::OnEnable() {
  Messenger::AddListener(Message::ShowFirstTutorial, this, &FirstTutorial::ShowHand, 0);
  Messenger::AddListener(Message::OnTap, this, &FirstTutorial::HideHand, 0);
}

void FirstTutorial::OnDisable() {
  Messenger::RemoveListener(Message::ShowFirstTutorial, this, &FirstTutorial::ShowHand);
  Messenger::RemoveListener(Message::OnTap, this, &FirstTutorial::HideHand);
}

void FirstTutorial::ShowHand(engine::Vec3 position) {
  hand = gameObject().GetScene().Instantiate(assetsConfig->HandPrefab, position, engine::Quat(1, 0, 0, 0));
  StartRoutine(ScaleHand());
}

engine::Routine FirstTutorial::ScaleHand() {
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

void FirstTutorial::HideHand(Enemy*) {
  engine::GameObject* h = hand.Get();
  if (!h) return;
  StopAllRoutines();
  engine::Tweens::Complete(h->transform());
  if (bckgd) bckgd->SetActive(false);
  engine::Scene& scene = gameObject().GetScene();
  scene.Destroy(h);
  hand.Reset();
  scene.Destroy(this);
}
