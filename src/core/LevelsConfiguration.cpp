/*
 * Picks the level for a given number of wins, keeps the values of the level in play, and edits the
 * saved progress for the console shortcuts. SetLevel replaces the current values, among them the
 * colour set that GetRandomColor draws from. The two shortcuts leave this object's fields alone:
 * each reads the progress record, changes its local copy and saves that back.
 */
#include "core/LevelsConfiguration.h"

#include <stdexcept>

#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

std::shared_ptr<LevelData> LevelsConfiguration::GetReapitingLevel(int32_t levelProgress) const {
  const int32_t count = static_cast<int32_t>(Levels.size());
  const int32_t repeat = LevelRepeatStartIndex;
  if (count == 0) throw std::logic_error("LevelsConfiguration has no levels");
  if (repeat < 0 || repeat >= count)
    throw std::logic_error("LevelRepeatStartIndex " + std::to_string(repeat) + " is outside the " +
                           std::to_string(count) + " levels");
  if (levelProgress < 0)
    throw std::out_of_range("Level progress " + std::to_string(levelProgress) + " is negative");
  // With 10 levels and a repeat index of 4, progress 9 gives index 9, progress 10 gives 4 + 6 % 6
  // = 4, and progress 17 gives 4 + 13 % 6 = 5. The checks above keep the divisor at 1 or more.
  int32_t index =
      levelProgress < count ? levelProgress : repeat + (levelProgress - repeat) % (count - repeat);
  return Levels[static_cast<size_t>(index)];
}

void LevelsConfiguration::SetLevel(int32_t startHeight, int32_t enemiesToDefeat,
                                   int32_t vikingsToDefeat, std::shared_ptr<ColorSet> colorSet) {
  StartHeight = startHeight;
  EnemiesToDefeat = enemiesToDefeat;
  VikingsToDefeat = vikingsToDefeat;
  CurrentColorSet = std::move(colorSet);
}

MatColor LevelsConfiguration::GetRandomColor() const {
  if (!CurrentColorSet || CurrentColorSet->Colors.empty())
    throw std::logic_error("The current colour set has no colours to draw from");
  int index = engine::Random::Range(0, CurrentColorSet->ColorsCount());
  return CurrentColorSet->Colors[static_cast<size_t>(index)];
}

std::shared_ptr<LevelData> LevelsConfiguration::FindLevel(const std::string& assetName) const {
  for (const auto& level : Levels)
    if (level && level->Name() == assetName) return level;
  return nullptr;
}

namespace {
void DropSnapshot(PlayerProgress& progress) {
  // Flag and data are cleared together, so the record never claims a snapshot it no longer holds.
  progress.IsLevelSaved = false;
  progress.GameData.reset();
}
}  // namespace

void LevelsConfiguration::SkipToNextLevel() {
  PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress();
  // The record stays one the next start reads: past the last level it counts,
  // the file would be refused and play would start again from the first.
  if (progress.Level >= PlayerProgress::MAX_LEVEL) {
    engine::Log::Warning("Console: " + std::to_string(progress.Level) +
                         " levels won is as many as the progress counts; nothing skipped");
    return;
  }
  // The snapshot belongs to the level being skipped, so it must not outlive the new count. Neither
  // change is stored until the save below.
  DropSnapshot(progress);
  progress.CountLevelWon();
  PlayerProgressHelper::SavePlayerProgress(progress);
  engine::Log::Info("Console: level " + std::to_string(progress.Level) + " counted as won; level " +
                    std::to_string(progress.GUILevel()) + " is next");
}

void LevelsConfiguration::ResetToFirstLevel() {
  PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress();
  DropSnapshot(progress);
  // Levels done go with the levels won: never more done than won.
  progress.Level = 0;
  progress.globalLevelDoneCount = 0;
  PlayerProgressHelper::SavePlayerProgress(progress);
  engine::Log::Info("Console: progress reset to level 1");
}
