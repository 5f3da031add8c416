#include "grid/Barricade.h"

// The sinking tween comes with the battle grid.
void Barricade::SetHP(int32_t value) { hp = value; }
