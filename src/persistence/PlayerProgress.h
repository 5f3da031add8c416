#pragma once
// The player's progress: levels won, tutorials seen, coins, settings, and the
// snapshot of an interrupted level. One record per player, kept in the
// progress file (see PlayerProgressHelper).
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  // The most stars (1 to 3) each level has been won with, by the level's
  // asset name. After the fields above, so older files load with none.
  std::map<std::string, int32_t> BestStars;
  // The new things whose first-time card the player has seen ("Barricades",
  // "Fire", ...), in the order they came. Last of all, for the same reason.
  std::vector<std::string> Introduced;

  // Keeps `stars` for the level if it beats the best so far; the best after.
  int32_t RecordStars(const std::string& level, int32_t stars);
  // The best so far, 0 for a level never won.
  int32_t StarsOf(const std::string& level) const;
  bool WasIntroduced(const std::string& thing) const;
  // Adds it once; false when it was there already.
  bool Introduce(const std::string& thing);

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
