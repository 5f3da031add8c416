#pragma once
// The one table of bounds for every number a content file holds: the file's
// kind (its configuration class, or LevelData for a level file), the field's
// path inside it, and the range the game can play with. JsonFieldReader looks
// each number it reads up here, so a bound is written once and no reader can
// forget it; rules that depend on other fields (a repeat index inside the
// level list, a formation no taller than its grid) stay with their readers.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ContentRange {
  static constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

  const char* kind;
  const char* field;
  double min;
  double max = NO_LIMIT;
  bool minExclusive = false;  // min itself is out ("must be positive" for min 0)

  // What is wrong with `value` ("must be positive, is 0"), or nothing.
  std::optional<std::string> Problem(double value) const;
};

class ContentRanges {
 public:
  static constexpr const char* LEVEL_KIND = "LevelData";
  // The largest grid side any level may ask for: sizes are checked against it
  // before anything is allocated for the grid. Each level template frames a
  // smaller grid still (ContentLoader::LevelTemplateMaxGrid).
  static constexpr int MAX_GRID_SIDE = 64;
  // The largest content file read; the game's own are a few kilobytes.
  static constexpr uint64_t MAX_FILE_BYTES = 1 << 20;

  static const std::vector<ContentRange>& All();
  // The bound of that field of that kind of file, or nullptr when it has none.
  static const ContentRange* Find(std::string_view kind, std::string_view field);
};
