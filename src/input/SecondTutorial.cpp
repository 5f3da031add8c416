#include "input/SecondTutorial.h"

// Filled in with the tutorials.
void SecondTutorial::ShowTutorial(engine::Vec3) {}
void SecondTutorial::HideHand(Enemy*) {}
