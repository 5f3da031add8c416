#include "grid/GridNode.h"

// The timing of the blow comes with the battle grid; until then a hit does nothing.
void GridNode::DamageBarricade() {}
