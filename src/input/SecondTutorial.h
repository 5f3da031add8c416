#pragma once
// The hint for the first modifier enemy: the screen darkens and a hand
// pulses over the modifier until the next tap.
#include <string>

#include "platform/Component.h"

class Enemy;

class SecondTutorial : public engine::Component {
 public:
  // The Level hands over the two templates when it is created.
  void Inject(std::string bckgdPrefab, std::string handPrefab) {
    darkBckgdPrefab = std::move(bckgdPrefab);
    this->handPrefab = std::move(handPrefab);
  }

  std::string darkBckgdPrefab;
  std::string handPrefab;

  // Filled in with the tutorials.
  void ShowTutorial(engine::Vec3 pos);
  void HideHand(Enemy* enemy);

  engine::GameObject* Hand() const { return hand; }

 private:
  engine::GameObject* darkBckgd = nullptr;
  engine::GameObject* hand = nullptr;
};
