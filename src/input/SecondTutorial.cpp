/*
 * Shows a dark background and a hand on ShowSecondTutorial and ends both on OnTap. Both objects
 * are held by weak references, so the scene keeps ownership.
 */
#include "input/SecondTutorial.h"

#include <stdexcept>

#include "core/ListenerSet.h"
#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "ui/HandPulse.h"

constinit const ListenerSet<SecondTutorial> SecondTutorial::LISTENERS{
    Listen<Message::ShowSecondTutorial, &SecondTutorial::ShowTutorial>(ListenerPriority::DEFAULT),
    Listen<Message::OnTap, &SecondTutorial::HideHand>(ListenerPriority::DEFAULT),
};

void SecondTutorial::OnEnable() { LISTENERS.AddAll(this); }

void SecondTutorial::OnDisable() { LISTENERS.RemoveAll(this); }

void SecondTutorial::ShowTutorial(engine::Vec3 pos) {
  engine::Scene& scene = gameObject().GetScene();
  const engine::Template* background = scene.GetEngine().Templates().Find(darkBckgdPrefab);
  // Checked before anything is instantiated, so an unknown name leaves no half-built hint behind.
  if (!background) throw std::runtime_error("Unknown template '" + darkBckgdPrefab + "'");
  darkBckgd = scene.Instantiate(*background);
  hand = scene.Instantiate(handPrefab, pos, engine::Quat(1, 0, 0, 0));
  StartRoutine(HandPulse::Run(hand));
}

void SecondTutorial::HideHand(Enemy*) {
  // The component is switched off, not destroyed, and only when End returns true.
  if (HandPulse::End(*this, hand, darkBckgd.Get())) SetEnabled(false);
}
