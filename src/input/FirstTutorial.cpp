/*
 * Puts a hand in the scene when ShowFirstTutorial arrives and takes it away on OnTap. The hand
 * prefab comes from the configuration that Awake reads, so a Level must sit on the same object
 * before ShowHand runs.
 */
#include "input/FirstTutorial.h"

#include "core/AssetsConfiguration.h"
#include "core/Level.h"
#include "core/ListenerSet.h"
#include "platform/scene/Scene.h"
#include "ui/HandPulse.h"

void FirstTutorial::Awake() {
  if (auto* level = GetComponent<Level>()) assetsConfig = level->AssetsConfiguration();
}

constinit const ListenerSet<FirstTutorial> FirstTutorial::LISTENERS{
    Listen<Message::ShowFirstTutorial, &FirstTutorial::ShowHand>(ListenerPriority::DEFAULT),
    Listen<Message::OnTap, &FirstTutorial::HideHand>(ListenerPriority::DEFAULT),
};

void FirstTutorial::OnEnable() { LISTENERS.AddAll(this); }

void FirstTutorial::OnDisable() { LISTENERS.RemoveAll(this); }

void FirstTutorial::ShowHand(engine::Vec3 position) {
  hand = gameObject().GetScene().Instantiate(assetsConfig->HandPrefab, position,
                                             engine::Quat(1, 0, 0, 0));
  StartRoutine(HandPulse::Run(hand));
}

void FirstTutorial::HideHand(Enemy*) {
  // Destroyed only when End returns true; otherwise the component stays and a later tap tries
  // again.
  if (HandPulse::End(*this, hand, bckgd)) gameObject().GetScene().Destroy(this);
}
