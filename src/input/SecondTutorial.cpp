#include "input/SecondTutorial.h"

#include <stdexcept>

#include "core/Messenger.h"
#include "input/HandPulse.h"
#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"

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
  StartRoutine(HandPulse::Run(hand));
}

void SecondTutorial::HideHand(Enemy*) {
  if (HandPulse::End(*this, hand, darkBckgd.Get())) SetEnabled(false);
}
