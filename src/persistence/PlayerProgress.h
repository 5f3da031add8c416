#pragma once
// The player's progress: levels won, tutorials seen, coins, settings, and the
// snapshot of an interrupted level. One record per player, kept in the
// progress file (see PlayerProgressHelper).
#include <chrono>
#include <cstdint>
#include <memory>

#include "persistence/GameData.h"

class PlayerProgress {
 public:
  // A local date and time without a zone, as the quit time is kept.
  using DateTime = std::chrono::local_time<std::chrono::microseconds>;
  // 1 January of year 1, 00:00.
  static DateTime ZeroDate();
  // The most levels won (and levels done) a record holds: a file claiming more
  // is not used, and winning stops counting there, so the level shown
  // (Level + 2 at most) never overflows.
  static constexpr int32_t MAX_LEVEL = 1000000000;

  int32_t Level = 0;  // levels won; selects the next level
  int32_t globalLevelDoneCount = 0;
  bool FirstTutorialShown = false;
  bool TutorialDone = false;
  bool ModIntroduced = false;
  bool IsLevelSaved = false;
  int32_t currency = 0;
  std::shared_ptr<::GameData> GameData;  // none unless a level is saved
  bool musicOn = true;
  bool sfxOn = true;
  bool hapticOn = true;
  double appQuitTime = 0;                 // minutes from ZeroDate() to the last pause or quit
  DateTime appQuitDateTime = ZeroDate();  // not stored; rebuilt by FillData()
  int32_t finishedTutorials = 0;
  // Every enemy also wears a shape of its colour (the settings' switch). Last
  // in the record, so files written before it existed still load.
  bool colorBlindShapes = false;

  // The level number shown to the player, and the one after it.
  int32_t GUILevel() const { return Level + 1; }
  int32_t NextGUILevel() const { return Level + 2; }
  // appQuitDateTime ← ZeroDate() + appQuitTime minutes.
  void FillData();
  void AddCoins(int32_t newCoins);
  // A level won: Level and globalLevelDoneCount up by one, up to MAX_LEVEL.
  void CountLevelWon();
  // Never below zero.
  void SpendCoins(int32_t coins);
};
