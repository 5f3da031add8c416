#pragma once
// The tutorials' world pieces: the pointing hand that pulses over an enemy
// (a white glove whose fingertip points down at the enemy's head from the
// camera's side) and the dark veil that the second tutorial lays over the
// battlefield, under the enemies' feet, so they stand out.
#include "platform/scene/Template.h"

class TutorialTemplates {
 public:
  // Where the fingertip is, above the hand's origin (the enemy's cell).
  static constexpr float FINGERTIP_HEIGHT = 1.9f;

  static void Register(engine::TemplateRegistry& registry);
};
