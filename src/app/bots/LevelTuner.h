#pragma once
// The designers' tuning aid (--tune LEVEL --target LOW-HIGH): moves one value
// of one level — the enemies to defeat unless another is named — by galloping
// from its present value to bracket the band's middle, then bisection,
// playing the level with a bot on the same seeds at every step, until the win
// rate's 95 % interval lies inside the band; prints every step and writes the
// level's file back with only that value changed.
//
// The values it can move (`Knob`), each with the way it makes a level harder:
//   enemies     EnemiesToDefeat  more is harder (a longer level)
//   vikings     VikingsToDefeat  more is harder (needs VikingsFrequency > 0)
//   height      StartHeight      more is harder (the formation starts nearer the castle)
//   colours     ColorSet         more colours are harder (smaller groups); the
//                                sets the levels use, by their number of colours
//   rows        GridSize.y       more rows are easier (further to march); the
//                                rows are added or taken at the entry end
//   barricades  the layout       more barricades are easier (they hold the
//                                march up); added in a fixed pattern from the
//                                castle back, taken last-placed first
// Bisection needs the rate to fall as the value grows harder; where it does
// not, or the band lies beyond the value's range, it says so and writes
// nothing.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/bots/AutoPlayer.h"

class GameContent;
class LevelData;

class LevelTuner {
 public:
  enum class Knob { Enemies, Vikings, Height, Colours, Rows, Barricades };

  struct Options {
    std::string level;  // the level's asset name (Level_12) or its index in the list
    double low = 0, high = 100;
    AutoPlayer::Skill bot = AutoPlayer::Skill::Greedy;
    Knob knob = Knob::Enemies;
    int runs = 200;
    uint32_t firstSeed = 1;
    int processes = 0;  // 0: the machine's cores, at most BalanceReport::MAX_PROCESSES
  };

  // Tunes, prints the steps to `out` and writes the level file under
  // `contentDir`. Returns 0 when the level is on target (written if it
  // changed), 1 when the band cannot be reached or a play failed, 2 for a
  // level that is not there.
  static int Run(const Options& options, std::shared_ptr<GameContent> content,
                 const std::string& contentDir, std::ostream& out, std::ostream& err);

  // "enemies" … "barricades"; false for any other name.
  static bool ParseKnob(const std::string& name, Knob& knob);
  static const char* KnobName(Knob knob);
  // The level file's field that the knob changes, as the steps print it.
  static const char* FieldName(Knob knob);

  // The knob's value on a level, and the level with another value set.
  static int Value(const GameContent& content, const LevelData& level, Knob knob);
  static void SetValue(const GameContent& content, LevelData& level, Knob knob, int value);

  // The level file's text with the knob's value in place of the old one;
  // everything else stays as it was written.
  static std::string Rewrite(const std::string& text, const GameContent& content,
                             const LevelData& level, Knob knob);
};
