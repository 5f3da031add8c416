#pragma once
// The level list, where play loops back after the last level, the castle's hit
// points, and the values of the level being played (written when a level loads).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ColorSet.h"
#include "core/Configuration.h"
#include "core/LevelData.h"
#include "platform/scene/Transform.h"

class LevelsConfiguration : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "LevelsConfiguration";
  const char* ClassName() const override { return CLASS_NAME; }

  std::vector<std::shared_ptr<LevelData>> Levels;
  int32_t LevelRepeatStartIndex = 0;  // must be less than the number of levels
  engine::Vec2Int GridSize{0, 0};
  int32_t StartHeight = 0;
  int32_t MaxHP = 0;
  int32_t EnemiesToDefeat = 0;
  int32_t VikingsToDefeat = 0;
  std::shared_ptr<ColorSet> CurrentColorSet;

  // The level to play after `levelProgress` won levels: levels in order, then
  // round and round from LevelRepeatStartIndex. Throws std::logic_error when the
  // list is empty or the repeat index is not inside it, std::out_of_range for a
  // negative progress.
  std::shared_ptr<LevelData> GetReapitingLevel(int32_t levelProgress) const;
  void SetLevel(int32_t startHeight, int32_t enemiesToDefeat, int32_t vikingsToDefeat,
                std::shared_ptr<ColorSet> colorSet);
  // A colour of CurrentColorSet, uniformly by entry, from the shared random source.
  // Throws std::logic_error when there is no colour to draw.
  MatColor GetRandomColor() const;

  // Testers' shortcuts in the console, on the progress file (the console runs
  // outside the game scene, which reads the file when it loads): count the
  // next level as won (up to the most levels the progress counts), or go back
  // to the first level; both drop a saved mid-level snapshot.
  void SkipToNextLevel();
  void ResetToFirstLevel();

  // The first level with that asset name, or nullptr.
  std::shared_ptr<LevelData> FindLevel(const std::string& assetName) const;
};
