#pragma once
// The first level's hint: a pulsing hand over one enemy of the largest
// cluster, gone with the player's first tap.
#include "platform/Component.h"

class AssetsConfiguration;
class Enemy;

class FirstTutorial : public engine::Component {
 public:
  // Takes the AssetsConfiguration from the Level on the same object.
  void Awake() override;

  // Set on the template: a background that goes when the hint ends.
  engine::GameObject* bckgd = nullptr;

  // Filled in with the tutorials.
  void ShowHand(engine::Vec3 position);
  void HideHand(Enemy* enemy);

  engine::GameObject* Hand() const { return hand; }

 private:
  AssetsConfiguration* assetsConfig = nullptr;
  engine::GameObject* hand = nullptr;
};
