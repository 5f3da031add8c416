#pragma once
// The first level's hint: a pulsing hand over one enemy of the largest
// cluster, gone with the player's first tap on an enemy.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

class AssetsConfiguration;
class Enemy;

template <class C>
class ListenerSet;

class FirstTutorial : public engine::Component {
 public:
  // Takes the AssetsConfiguration from the Level on the same object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Set on the template: a background that goes when the hint ends.
  engine::GameObject* bckgd = nullptr;

  // The hand at a world position, pulsing.
  void ShowHand(engine::Vec3 position);
  // Any tap on an enemy once the hand is up: hand and background go, and so
  // does this component.
  void HideHand(Enemy* enemy);

  engine::GameObject* Hand() const { return hand.Get(); }

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<FirstTutorial> LISTENERS;

  AssetsConfiguration* assetsConfig = nullptr;
  engine::Weak<engine::GameObject> hand;
};
