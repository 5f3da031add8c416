/*
 * Turns an enemy kind into fixed text; a number outside the enum matches no case and gives
 * "Unknown".
 */
#include "types/EnemyType.h"

const char* EnemyTypeName(EnemyType type) {
  switch (type) {
    case EnemyType::Regular:
      return "Regular";
    case EnemyType::Fire:
      return "Fire";
    case EnemyType::Lighting:
      return "Lighting";
    case EnemyType::Ice:
      return "Ice";
    case EnemyType::Viking:
      return "Viking";
  }
  return "Unknown";
}
