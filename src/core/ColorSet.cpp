/*
 * Adds up the colours' numbers, so order does not matter and different sets can collide: 0+3 and
 * 1+2 both give 3.
 */
#include "core/ColorSet.h"

int32_t ColorSet::ID() const {
  int32_t sum = 0;
  for (MatColor color : Colors) sum += static_cast<int32_t>(color);
  return sum;
}
