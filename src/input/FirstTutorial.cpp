#include "input/FirstTutorial.h"

#include "core/AssetsConfiguration.h"
#include "core/Level.h"
#include "core/Messenger.h"
#include "input/HandPulse.h"
#include "platform/scene/Scene.h"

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
  hand = gameObject().GetScene().Instantiate(assetsConfig->HandPrefab, position,
                                             engine::Quat(1, 0, 0, 0));
  StartRoutine(HandPulse::Run(hand));
}

void FirstTutorial::HideHand(Enemy*) {
  if (HandPulse::End(*this, hand, bckgd)) gameObject().GetScene().Destroy(this);
}
