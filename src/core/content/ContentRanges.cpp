/*
 * Holds numeric content fields to a minimum and a maximum, and words the complaint when a value
 * falls outside. Find picks a row of one static table by the file's kind and the field's dotted
 * path, and Problem on that row tests a value. The table is built on first use and doesn't change
 * afterwards, so the pointers Find hands out stay valid while the program runs.
 */
#include "core/content/ContentRanges.h"

#include <cmath>
#include <sstream>

namespace {

// Stream formatting keeps whole numbers short: 64 prints as "64", where std::to_string of a double
// gives "64.000000". It keeps six significant digits, so the upper bound of InputLayerMask shows
// as 2.14748e+09.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

std::optional<std::string> ContentRange::Problem(double value) const {
  // The comparisons are negated so that NaN, for which both > and >= are false, counts as too low
  // instead of slipping through. With min 0 and minExclusive, a value of 0 is refused with "must
  // be positive, is 0"; without minExclusive it passes.
  bool low = minExclusive ? !(value > min) : !(value >= min);
  if (low) {
    std::string rule = min == 0 ? (minExclusive ? "must be positive" : "must not be negative")
                                : "must be at least " + Number(min);
    return rule + ", is " + Number(value);
  }
  // The upper bound is inclusive: 64 passes a max of 64, 65 does not.
  if (!(value <= max)) return "must be at most " + Number(max) + ", is " + Number(value);
  return std::nullopt;
}

const std::vector<ContentRange>& ContentRanges::All() {
  using R = ContentRange;
  constexpr double side = MAX_GRID_SIDE;
  // Counts of enemies, hit points and combos: far beyond any level, small
  // enough that the turn's arithmetic never overflows.
  constexpr double many = 100000;
  // Durations and distances in seconds and world units.
  constexpr double seconds = 60, far = 1000;
  static const std::vector<ContentRange> table = {
      // GameplayConfiguration.json
      R{"GameplayConfiguration", "CameraMargin", 0, far},
      R{"GameplayConfiguration", "CameraOffset.x", -far, far},
      R{"GameplayConfiguration", "CameraOffset.y", -far, far},
      R{"GameplayConfiguration", "CameraOffset.z", -far, far},
      R{"GameplayConfiguration", "InputLayerMask", 0, 0x7fffffff},
      R{"GameplayConfiguration", "RunSpeedMultiplier", 1, 100},
      R{"GameplayConfiguration", "WalkSpeedMultiplier", 1, 100},
      R{"GameplayConfiguration", "SpawnInterval", 0, seconds},
      R{"GameplayConfiguration", "FlyightDuration", 0, seconds, true},
      R{"GameplayConfiguration", "MinComboToShow", 1, many},
      R{"GameplayConfiguration", "MinComboForGreat", 1, many},
      R{"GameplayConfiguration", "MinComboForMega", 1, many},
      R{"GameplayConfiguration", "MinComboForModifier", 1, many},
      R{"GameplayConfiguration", "TwoStarsHealth", 0, 1},
      R{"GameplayConfiguration", "ThreeStarsHealth", 0, 1},
      // LevelsConfiguration.json (the level being played: 0 until one loads)
      R{"LevelsConfiguration", "MaxHP", 0, many, true},
      R{"LevelsConfiguration", "GridSize.x", 0, side},
      R{"LevelsConfiguration", "GridSize.y", 0, side},
      R{"LevelsConfiguration", "StartHeight", 0, side},
      R{"LevelsConfiguration", "EnemiesToDefeat", 0, many},
      R{"LevelsConfiguration", "VikingsToDefeat", 0, many},
      // Levels/<Asset>.json
      R{LEVEL_KIND, "Decorations.GridSize.x", 1, side},
      R{LEVEL_KIND, "Decorations.GridSize.y", 1, side},
      R{LEVEL_KIND, "StartHeight", 1, side},
      R{LEVEL_KIND, "EnemiesToDefeat", 0, many, true},
      R{LEVEL_KIND, "VikingsToDefeat", 0, many},
      R{LEVEL_KIND, "VikingsFrequency", 0, many},
      // GUIConfiguration.json
      R{"GUIConfiguration", "SafeAreaPadding.left", 0, 10000},
      R{"GUIConfiguration", "SafeAreaPadding.right", 0, 10000},
      R{"GUIConfiguration", "SafeAreaPadding.top", 0, 10000},
      R{"GUIConfiguration", "SafeAreaPadding.bottom", 0, 10000},
      R{"GUIConfiguration", "winPanelDelay", 0, seconds},
      R{"GUIConfiguration", "winPanelWithExplosivesDelay", 0, seconds},
      R{"GUIConfiguration", "showScreenTime", 0, seconds},
      R{"GUIConfiguration", "hideScreenTime", 0, seconds},
      R{"GUIConfiguration", "showPopupTime", 0, seconds},
      R{"GUIConfiguration", "hidePopusTime", 0, seconds},
  };
  return table;
}

// Both keys are needed because a field name can occur under two kinds: StartHeight may be 0 in
// LevelsConfiguration but starts at 1 in a level file. The comparison is by text, so a path must
// be spelled here as the reader builds it.
const ContentRange* ContentRanges::Find(std::string_view kind, std::string_view field) {
  for (const auto& range : All())
    if (kind == range.kind && field == range.field) return &range;
  return nullptr;
}
