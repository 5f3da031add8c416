#pragma once
// The snapshot of an interrupted level: which level, the castle and the
// counters, every enemy on the grid and in the queues, every standing barricade.
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/BarricadeData.h"
#include "persistence/EnemyData.h"

class GameData {
 public:
  GameData() = default;
  GameData(std::string levelName, int32_t castleHP, int32_t enemiesLeft, int32_t vikingsLeft)
      : LevelName(std::move(levelName)),
        CastleHP(castleHP),
        EnemiesLeft(enemiesLeft),
        VikingsLeft(vikingsLeft) {}

  std::string LevelName;  // asset name of the level being played
  int32_t CastleHP = 0;
  int32_t EnemiesLeft = 0;
  int32_t VikingsLeft = 0;
  std::vector<EnemyData> Enemies;
  std::vector<BarricadeData> Barricades;

  bool operator==(const GameData&) const = default;
};
