#pragma once
// Speeds, timings and combo thresholds of play.
#include <cstdint>
#include <string>

#include "core/Configuration.h"
#include "platform/scene/Transform.h"

class GameplayConfiguration : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "GameplayConfiguration";
  const char* ClassName() const override { return CLASS_NAME; }

  bool PreloadLevelOnStartup = false;
  float CameraMargin = 0;
  engine::Vec3 CameraOffset{0, 0, 0};
  int32_t InputLayerMask = 0;     // bit n: a tap ray may hit layer n
  float RunSpeedMultiplier = 1;   // at least 1; a run step of length d takes d / this seconds
  float WalkSpeedMultiplier = 1;  // at least 1; same for walking
  float SpawnInterval = 0;        // seconds between enemies leaving a queue
  float FlyightDuration = 0;      // seconds an arrow volley flies
  int32_t MinComboToShow = 0;     // the combo banner's first tier ("COMBO!")
  // The banner's higher tiers (ComboTier): at least MinComboToShow, and the
  // top one at least the middle one. Out of reach until the content sets them.
  static constexpr int32_t NO_TIER = 100000;
  int32_t MinComboForGreat = NO_TIER;
  int32_t MinComboForMega = NO_TIER;
  int32_t MinComboForModifier = 0;
  // A won level's stars from the castle's hit points left, as shares of the
  // most it has: three at ThreeStarsHealth or more, two at TwoStarsHealth or
  // more, one below.
  float TwoStarsHealth = 0.5f;
  float ThreeStarsHealth = 0.8f;
  int32_t StarsFor(int32_t castleHP, int32_t maxHP) const;

  // The console's box for a progress code (see ProgressCode): ExportProgress
  // fills it, ImportProgress reads it.
  std::string PlayerProgressCode;

  // Deletes the progress file and clears the key-value store (a designer's reset).
  void ClearAllGameFiles();
  // The desktop's file of an exported code, in the data folder.
  static constexpr const char* PROGRESS_CODE_FILE = "progress-code.txt";
  // The progress file as a code, into PlayerProgressCode, and shared (the
  // share sheet, else the clipboard and PROGRESS_CODE_FILE); the log says
  // where it went, never the code.
  void ExportProgress();
  // PlayerProgressCode into the progress file, all or nothing; the game plays
  // on it from its next load. A bad code is named in the log and changes
  // nothing. In the console it takes the code typed into its row.
  void ImportProgress();
};
