#pragma once
// The hint for the first modifier enemy: the battlefield darkens and a hand
// pulses over the modifier until the next tap on an enemy.
#include <string>

#include "core/LevelTutorial.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

class Enemy;

template <class C>
class ListenerSet;

class SecondTutorial : public LevelTutorial {
 public:
  // The Level hands over the two templates when it is created.
  void Inject(std::string bckgdPrefab, std::string handPrefab) override {
    darkBckgdPrefab = std::move(bckgdPrefab);
    this->handPrefab = std::move(handPrefab);
  }

  std::string darkBckgdPrefab;
  std::string handPrefab;

  void OnEnable() override;
  void OnDisable() override;

  // The darkening background (where its template puts it) and the pulsing
  // hand at a world position.
  void ShowTutorial(engine::Vec3 pos);
  // Any tap on an enemy while the hand is up: hand and background go and this
  // component switches off.
  void HideHand(Enemy* enemy);

  engine::GameObject* Hand() const { return hand.Get(); }
  engine::GameObject* DarkBackground() const { return darkBckgd.Get(); }

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<SecondTutorial> LISTENERS;

  engine::Weak<engine::GameObject> darkBckgd;
  engine::Weak<engine::GameObject> hand;
};
