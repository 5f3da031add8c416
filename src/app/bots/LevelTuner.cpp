/*
 * Tunes one value of one level by repeated bot plays and saves the result in the level's JSON
 * file. Candidates lists the values a knob may take from easiest to hardest, and Run searches that
 * list by index, so the search itself needs no knowledge of which way a knob makes a level harder.
 * Every trial restores a saved copy of the level, applies a value with SetValue and has
 * BalanceReport play it, and the results are kept by index. Only a value whose interval lies
 * inside the band reaches Rewrite, which edits the original text in place so that the rest of the
 * file keeps its formatting.
 */
#include "app/bots/LevelTuner.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <vector>

#include "app/bots/BalanceReport.h"
#include "app/bots/WinRateInterval.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/LevelData.h"
#include "core/LevelsConfiguration.h"
#include "platform/core/ProcessPool.h"
#include "platform/storage/FileError.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace {

using Knob = LevelTuner::Knob;

// One decimal is enough for the printed rates, so 41.37 becomes "41.4". snprintf cuts off anything
// longer than the buffer instead of running past it.
std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Band(double low, double high) { return Fixed(low) + "-" + Fixed(high); }

// Where new barricades go, in order: table rows from the castle back (never
// the entry row, whose barricade would close its column for good), the odd
// columns from the outside in first, then the even ones.
std::vector<engine::Vec2Int> BarricadePattern(engine::Vec2Int size) {
  std::vector<engine::Vec2Int> cells;
  // The bound row + 1 < size.y is what keeps the last row, the entry, out of the pattern. With 8
  // rows this visits 1, 3 and 5.
  for (int row = 1; row + 1 < size.y; row += 2)
    for (int pass = 0; pass < 2; ++pass)
      for (int c = 0; c < size.x; ++c) {
        // Even steps walk in from the left edge and odd steps from the right. With 6 columns the
        // walk is 0, 5, 1, 4, 2, 3, so the first pass places 5, 1, 3 and the second 0, 4, 2.
        const int column = c % 2 ? size.x - 1 - c / 2 : c / 2;
        if (column % 2 == (pass == 0 ? 1 : 0)) cells.push_back({column, row});
      }
  return cells;
}

// The level's barricades as table cells, in reading order.
std::vector<engine::Vec2Int> BarricadeCells(const LevelData& level) {
  // SetValue takes barricades away from the end of this list, so reading order also decides which
  // of the level's own go first.
  std::vector<engine::Vec2Int> cells;
  const engine::Vec2Int size = level.Decorations.GridSize();
  for (int row = 0; row < size.y; ++row)
    for (int column = 0; column < size.x; ++column)
      if (LevelData::IsBarricadeCell(level.Decorations.Get(column, row)))
        cells.push_back({column, row});
  return cells;
}

// The values a knob may take on this level, from the easiest to the hardest.
std::vector<int> Candidates(const GameContent& content, const LevelData& level, Knob knob) {
  // Run looks for this value in the returned list to know where to start. A case below that leaves
  // it out makes the level one that cannot be tuned by that knob.
  const int current = LevelTuner::Value(content, level, knob);
  const engine::Vec2Int size = level.Decorations.GridSize();
  std::vector<int> values;
  switch (knob) {
    case Knob::Enemies:
      // The upper limit leaves short levels room to grow: 10 enemies may go up to 50 through the
      // +40, while 20 may go up to 80 through the factor of 4. A level at 0 is not in the list,
      // since values start at 1.
      for (int v = 1; v <= std::max(current * 4, current + 40); ++v) values.push_back(v);
      break;
    case Knob::Vikings:
      // Same shape as for enemies with a smaller margin: 3 vikings may go up to 15, 5 up to 20.
      for (int v = 1; v <= std::max(current * 4, current + 12); ++v) values.push_back(v);
      break;
    case Knob::Height:
      for (int v = 1; v <= size.y; ++v) values.push_back(v);
      break;
    case Knob::Colours: {
      // The ordered set merges colour sets of equal size and sorts the counts, which gives the
      // easiest-first order directly. Null and empty sets offer no value.
      std::set<int> counts;
      for (const auto& [name, set] : content.ColorSets)
        if (set && set->ColorsCount() > 0) counts.insert(set->ColorsCount());
      values.assign(counts.begin(), counts.end());
      break;
    }
    case Knob::Rows: {
      const auto maxGrid = ContentLoader::LevelTemplateMaxGrid(level.Level);
      // Without a template limit for this level the present grid is the largest allowed, so rows
      // can only be taken away.
      const int most = maxGrid ? maxGrid->y : size.y;
      // Fewer rows are harder; a row count whose entry row would hold one of
      // the level's barricades, or that the formation does not fit, is left out.
      for (int rows = most; rows >= std::max(level.StartHeight, 2); --rows) {
        // Only rows the grid already has can hold a barricade; a count above size.y would end in a
        // new row, so it needs no check. The present count is tested too, and a level whose own
        // entry row holds a barricade loses it from the list.
        bool entryFree = true;
        if (rows <= size.y)
          for (int column = 0; column < size.x; ++column)
            entryFree =
                entryFree && !LevelData::IsBarricadeCell(level.Decorations.Get(column, rows - 1));
        if (entryFree) values.push_back(rows);
      }
      break;
    }
    case Knob::Barricades: {
      std::vector<engine::Vec2Int> cells = BarricadeCells(level);
      // Counts the pattern cells still free of barricades. Together with the present ones they
      // give the same total as the order list in SetValue, so each value offered here can be
      // placed there.
      int more = 0;
      for (const engine::Vec2Int cell : BarricadePattern(size))
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) ++more;
      // They hold the march up: more of them are easier.
      for (int v = current + more; v >= 0; --v) values.push_back(v);
      break;
    }
  }
  return values;
}

std::shared_ptr<ColorSet> ColourSetWith(const GameContent& content, const LevelData& level,
                                        int count) {
  // Keeps the level's own set when the count already fits, so measuring the present value plays
  // the level exactly as it stands and not with another set of the same size.
  if (level.ColorSet && level.ColorSet->ColorsCount() == count) return level.ColorSet;
  // The set of that size sharing the most colours with the level's own, then by name.
  std::shared_ptr<ColorSet> best;
  // Starting below zero lets a set that shares no colour at all still be picked when nothing
  // better exists. The strict comparison further down keeps the earlier set on a tie.
  int bestShared = -1;
  for (const auto& [name, set] : content.ColorSets) {
    if (!set || set->ColorsCount() != count) continue;
    int shared = 0;
    if (level.ColorSet)
      for (MatColor c : set->Colors)
        shared += static_cast<int>(
            std::count(level.ColorSet->Colors.begin(), level.ColorSet->Colors.end(), c) > 0);
    if (shared > bestShared) {
      best = set;
      bestShared = shared;
    }
  }
  // Null when no set has this many colours; SetValue then leaves the level's set alone.
  return best;
}

std::string ColourSetName(const GameContent& content, const std::shared_ptr<ColorSet>& set) {
  // The set is matched by pointer, and the key it is registered under is what goes into the file.
  // The set's own name serves only when it is not registered, and a null set gives an empty name.
  for (const auto& [name, s] : content.ColorSets)
    if (s == set) return name;
  return set ? set->Name() : "";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Only quotes and backslashes are escaped; every other character is copied as it is.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The text with the first match of `pattern` replaced; `pattern` has two
// groups, what stays before the value and the value itself.
std::string ReplaceValue(const std::string& text, const std::string& pattern,
                         const std::string& value) {
  // Only the span of group 2 is cut out, so the key, the colon and the spacing in front of it
  // survive. With the value 25, the text "StartHeight" : 4 keeps its odd spacing and only the 4
  // changes. Without a match this throws, and Run reports it before anything is written.
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern)))
    throw std::runtime_error("no match for " + pattern);
  return text.substr(0, static_cast<size_t>(m.position(2))) + value +
         text.substr(static_cast<size_t>(m.position(2) + m.length(2)));
}

// The decoration rows written again in the file's own layout: the indentation
// of its first row and of its closing bracket.
std::string RewriteRows(const std::string& text, const LevelData& level) {
  // The first "Rows" key in the text is taken as the layout, and the first bracket after it as the
  // start of the array.
  const size_t key = text.find("\"Rows\"");
  const size_t open = key == std::string::npos ? key : text.find('[', key);
  if (open == std::string::npos) throw std::runtime_error("no Decorations.Rows in the file");
  // Finds the bracket that closes the outer array. The scan starts on the opening bracket itself,
  // so depth is 1 before any closing one is met and the unsigned count cannot wrap.
  size_t close = open, depth = 0;
  bool inString = false;
  for (; close < text.size(); ++close) {
    const char c = text[close];
    if (inString) {
      // The character after a backslash is skipped so that an escaped quote does not end the
      // string. Brackets inside strings are not counted, because a cell's text may contain them.
      if (c == '\\')
        ++close;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && --depth == 0) {
      break;
    }
  }
  // Tested with >= because skipping an escaped character at the very end can carry close past the
  // size.
  if (close >= text.size()) throw std::runtime_error("Decorations.Rows is not closed");
  // An empty array has no inner bracket before close. The search then gives a later position or
  // npos, the largest size_t, and both fail the test below, so the default indentation stays.
  const size_t firstRow = text.find('[', open + 1);
  std::string rowIndent = "      ", closeIndent = "    ";
  if (firstRow < close) {
    const size_t lineStart = text.rfind('\n', firstRow);
    if (lineStart != std::string::npos && lineStart > open)
      rowIndent = text.substr(lineStart + 1, firstRow - lineStart - 1);
  }
  const size_t closeLine = text.rfind('\n', close);
  if (closeLine != std::string::npos && closeLine > open)
    closeIndent = text.substr(closeLine + 1, close - closeLine - 1);
  // The rows come from the level in memory, not from the old text, so the level must already carry
  // the new value.
  const engine::Vec2Int size = level.Decorations.GridSize();
  std::string rows = "[\n";
  for (int row = 0; row < size.y; ++row) {
    rows += rowIndent + "[";
    for (int column = 0; column < size.x; ++column)
      rows += (column ? ", " : "") + JsonString(level.Decorations.Get(column, row));
    // JSON allows no comma after the last element, so the last row ends without one.
    rows += row + 1 < size.y ? "],\n" : "]\n";
  }
  rows += closeIndent + "]";
  return text.substr(0, open) + rows + text.substr(close + 1);
}

// One measured candidate: the value played, the report row it gave, and the interval and verdict
// derived from that row. Run keeps these so the search and the closing messages can use them
// without playing again.
struct Step {
  int value = 0;
  BalanceReport::Row row;
  WinRateInterval interval;
  WinRateInterval::Verdict verdict = WinRateInterval::Verdict::Unclear;
};

}  // namespace

bool LevelTuner::ParseKnob(const std::string& name, Knob& knob) {
  static const std::map<std::string, Knob> names = {
      {"enemies", Knob::Enemies}, {"vikings", Knob::Vikings}, {"height", Knob::Height},
      {"colours", Knob::Colours}, {"rows", Knob::Rows},       {"barricades", Knob::Barricades},
  };
  const auto it = names.find(name);
  // On an unknown name the caller's knob is left untouched.
  if (it == names.end()) return false;
  knob = it->second;
  return true;
}

const char* LevelTuner::KnobName(Knob knob) {
  switch (knob) {
    case Knob::Enemies:
      return "enemies";
    case Knob::Vikings:
      return "vikings";
    case Knob::Height:
      return "height";
    case Knob::Colours:
      return "colours";
    case Knob::Rows:
      return "rows";
    case Knob::Barricades:
      return "barricades";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "?";
}

// Wording for messages, not a lookup key: the last three knobs give phrases that do not occur in
// the file, which is why Rewrite spells out its own keys.
const char* LevelTuner::FieldName(Knob knob) {
  switch (knob) {
    case Knob::Enemies:
      return "EnemiesToDefeat";
    case Knob::Vikings:
      return "VikingsToDefeat";
    case Knob::Height:
      return "StartHeight";
    case Knob::Colours:
      return "colours of ColorSet";
    case Knob::Rows:
      return "rows of Decorations";
    case Knob::Barricades:
      return "barricades of Decorations";
  }
  return "?";
}

// The result is in the same unit as the entries of Candidates, as Run compares the two directly. A
// level without a colour set counts as 0 colours, which is never a candidate.
int LevelTuner::Value(const GameContent&, const LevelData& level, Knob knob) {
  switch (knob) {
    case Knob::Enemies:
      return level.EnemiesToDefeat;
    case Knob::Vikings:
      return level.VikingsToDefeat;
    case Knob::Height:
      return level.StartHeight;
    case Knob::Colours:
      return level.ColorSet ? level.ColorSet->ColorsCount() : 0;
    case Knob::Rows:
      return level.Decorations.GridSize().y;
    case Knob::Barricades:
      return static_cast<int>(BarricadeCells(level).size());
  }
  return 0;
}

void LevelTuner::SetValue(const GameContent& content, LevelData& level, Knob knob, int value) {
  switch (knob) {
    case Knob::Enemies:
      level.EnemiesToDefeat = value;
      break;
    case Knob::Vikings:
      level.VikingsToDefeat = value;
      break;
    case Knob::Height:
      level.StartHeight = value;
      break;
    case Knob::Colours:
      // A count that no set has changes nothing.
      if (auto set = ColourSetWith(content, level, value)) level.ColorSet = set;
      break;
    case Knob::Rows:
      level.Decorations.Resize({level.Decorations.GridSize().x, value});
      break;
    case Knob::Barricades: {
      // The level's own barricades come first, then the pattern's; the value
      // keeps that many of them.
      std::vector<engine::Vec2Int> order = BarricadeCells(level);
      // Cells the level already uses are skipped, so each cell stands in the list once and its
      // position can be compared with the value. With 2 barricades of its own, a value of 3 keeps
      // both and adds the first free pattern cell; a value of 1 clears the second.
      for (const engine::Vec2Int cell : BarricadePattern(level.Decorations.GridSize()))
        if (std::find(order.begin(), order.end(), cell) == order.end()) order.push_back(cell);
      for (size_t i = 0; i < order.size(); ++i) {
        const std::string& text = level.Decorations.Get(order[i].x, order[i].y);
        // Cells already in the wanted state are not written, so the level's own barricades keep
        // their original text and other decorations past the limit stay.
        const bool wanted = static_cast<int>(i) < value;
        if (wanted && !LevelData::IsBarricadeCell(text))
          level.Decorations.Set(order[i].x, order[i].y, "b");
        else if (!wanted && LevelData::IsBarricadeCell(text))
          level.Decorations.Set(order[i].x, order[i].y, "");
      }
      break;
    }
  }
}

std::string LevelTuner::Rewrite(const std::string& text, const GameContent& content,
                                const LevelData& level, Knob knob) {
  // Builds a pattern such as ("StartHeight"\s*:\s*)(-?\d+), with the two groups ReplaceValue
  // expects. The level must already hold the new value, since that is where the number comes from.
  auto number = [&](const char* field, int value) {
    return ReplaceValue(text, std::string("(\"") + field + "\"\\s*:\\s*)(-?\\d+)",
                        std::to_string(value));
  };
  switch (knob) {
    case Knob::Enemies:
      return number("EnemiesToDefeat", level.EnemiesToDefeat);
    case Knob::Vikings:
      return number("VikingsToDefeat", level.VikingsToDefeat);
    case Knob::Height:
      return number("StartHeight", level.StartHeight);
    case Knob::Colours:
      return ReplaceValue(text, "(\"ColorSet\"\\s*:\\s*)(\"[^\"]*\")",
                          JsonString(ColourSetName(content, level.ColorSet)));
    case Knob::Rows: {
      // The size and the rows describe the same grid, so both are changed, the second edit working
      // on the result of the first. The [^}]* keeps the search for "y" within the braces of
      // GridSize.
      const std::string sized =
          ReplaceValue(text, "(\"GridSize\"\\s*:\\s*\\{[^}]*\"y\"\\s*:\\s*)(\\d+)",
                       std::to_string(level.Decorations.GridSize().y));
      return RewriteRows(sized, level);
    }
    case Knob::Barricades:
      return RewriteRows(text, level);
  }
  return text;
}

int LevelTuner::Run(const Options& options, std::shared_ptr<GameContent> content,
                    const std::string& contentDir, std::ostream& out, std::ostream& err) {
  auto& levels = content->Levels->Levels;
  // The name is tried first, so a level whose name is all digits wins over the index with the same
  // number.
  int index = -1;
  for (size_t i = 0; i < levels.size() && index < 0; ++i)
    if (levels[i]->Name() == options.level) index = static_cast<int>(i);
  // The guards run before std::stoi, which throws on empty text and on overflow. At most 8 digits
  // means at most 99999999, which fits an int.
  if (index < 0 && !options.level.empty() &&
      options.level.find_first_not_of("0123456789") == std::string::npos &&
      options.level.size() < 9 && std::stoi(options.level) < static_cast<int>(levels.size()))
    index = std::stoi(options.level);
  if (index < 0) {
    err << "tapfort: --tune " << options.level << ": no such level (a name such as "
        << levels.front()->Name() << ", or an index from 0 to " << levels.size() - 1 << ")\n";
    return 2;
  }
  // A reference into the shared content, not a copy. BalanceReport::Measure is given the content
  // and the index, so a trial value has to be set on this very object.
  LevelData& level = *levels[static_cast<size_t>(index)];
  const Knob knob = options.knob;
  const char* field = FieldName(knob);
  // With no vikings made, changing how many must be defeated gives the search nothing useful to
  // measure, so this stops before any play.
  if (knob == Knob::Vikings && level.VikingsFrequency <= 0) {
    err << "tapfort: --tune " << level.Name() << " by vikings: the level makes no vikings "
        << "(VikingsFrequency is " << level.VikingsFrequency << "); give it a frequency first\n";
    return 1;
  }
  const std::string path = engine::Paths::Join(
      contentDir, std::string(ContentLoader::LEVELS_FOLDER) + "/" + level.Name() + ".json");
  std::string text;
  try {
    // Read before the first play, so an unreadable file is reported at once and not after a long
    // search. Rewrite later edits this same text.
    text = engine::Files::ReadAllText(path);
  } catch (const engine::FileError& e) {
    err << "tapfort: cannot read " << path << ": " << e.what() << "\n";
    return 1;
  }

  const std::vector<int> values = Candidates(*content, level, knob);
  const int original = Value(*content, level, knob);
  const auto at = std::find(values.begin(), values.end(), original);
  if (values.empty() || at == values.end()) {
    err << "tapfort: --tune " << level.Name() << ": its " << field << " (" << original
        << ") is not one the tuner can move\n";
    return 1;
  }
  // As many plays side by side as the balance report runs: the machine is shared.
  const int processes = options.processes > 0
                            ? options.processes
                            : std::min(engine::ProcessPool::Cores(), BalanceReport::MAX_PROCESSES);
  // The middle of the band decides the direction whenever a value misses it: for 40-60, a rate
  // above 50 counts as too easy and the search moves towards harder values.
  const double centre = (options.low + options.high) / 2;
  out << "tune: " << level.Name() << " by " << field << " (now " << original << "), bot "
      << BalanceReport::BotName(options.bot) << ", " << options.runs << " starts per step (seeds "
      << options.firstSeed << "-" << options.firstSeed + static_cast<uint32_t>(options.runs) - 1
      << "), target " << Band(options.low, options.high) << "\n"
      << std::flush;

  // Each trial starts from this copy because SetValue depends on the layout it is given: after a
  // trial with 0 barricades, a later trial with 2 would use pattern cells instead of the level's
  // own.
  const LevelData saved = level;
  // Keyed by position in values. A std::map keeps its elements in place when others are added, so
  // the pointers measure returns stay valid through the search.
  std::map<size_t, Step> steps;
  int stepCount = 0;
  // Plays the level at values[i], once per value.
  auto measure = [&](size_t i) -> const Step* {
    // A value already played gives its stored result, with no new plays, no printed line and no
    // rise in stepCount. A null result means the plays failed, and Run then returns 1 without
    // writing.
    if (auto it = steps.find(i); it != steps.end()) return &it->second;
    level = saved;
    SetValue(*content, level, knob, values[i]);
    Step step;
    step.value = values[i];
    if (!BalanceReport::Measure(content, index, options.bot, options.runs, options.firstSeed,
                                processes, step.row, err))
      return nullptr;
    step.interval = step.row.Interval();
    step.verdict = step.interval.Against(options.low, options.high);
    // An interval that settles nothing is still given a side by its rate, the same test the search
    // uses to move on.
    const char* verdict = step.verdict == WinRateInterval::Verdict::OnTarget  ? "inside"
                          : step.verdict == WinRateInterval::Verdict::TooEasy ? "too easy"
                          : step.verdict == WinRateInterval::Verdict::TooHard ? "too hard"
                          : step.interval.Rate() > centre ? "unclear, on the easy side"
                                                          : "unclear, on the hard side";
    out << "step " << ++stepCount << ": " << field << " " << step.value << ": wins "
        << Fixed(step.interval.Rate()) << " % (" << Band(step.interval.Low(), step.interval.High())
        << "), hp-on-win "
        << (step.row.meanHPOnWin ? Fixed(*step.row.meanHPOnWin) : std::string("-")) << ": "
        << verdict << "\n"
        << std::flush;
    return &steps.emplace(i, step).first->second;
  };

  // Bisection over the candidates, easiest first: `easy` indexes a value known
  // (or, at the range's end, assumed) to win too often, `hard` one that wins
  // too rarely.
  const size_t start = static_cast<size_t>(at - values.begin());
  // The present value is played first: if it is already on target the search ends there, and
  // otherwise it shows which way to go.
  const Step* first = measure(start);
  if (!first) return 1;
  std::optional<size_t> found;
  if (first->verdict == WinRateInterval::Verdict::OnTarget) found = start;
  // Both ends begin at the limits of the list, not yet played. The start then replaces one of
  // them; a rate exactly at the centre counts as hard.
  size_t easy = 0, hard = values.size() - 1;
  if (first->interval.Rate() > centre)
    easy = start;
  else
    hard = start;
  // First gallop from the present value with strides that double until the
  // rate crosses the band's middle, so a value near its mark costs few steps;
  // then bisect the bracket.
  size_t stride = std::max<size_t>(1, start / 8), here = start;
  while (!found) {
    const bool harder = steps.at(here).interval.Rate() > centre;
    // At the last value in the direction of travel there is nothing further to try. Both ends then
    // stand on that index, so the second loop has no gap to split.
    if (harder ? here + 1 >= values.size() : here == 0) break;
    // Clamped to the list on both sides; subtracting a stride larger than the index would wrap
    // around, as both are unsigned.
    const size_t next =
        harder ? std::min(values.size() - 1, here + stride) : (here > stride ? here - stride : 0);
    const Step* step = measure(next);
    if (!step) return 1;
    if (step->verdict == WinRateInterval::Verdict::OnTarget) {
      found = next;
      break;
    }
    const bool stillHarder = step->interval.Rate() > centre;
    (stillHarder ? easy : hard) = next;
    // The rate has crossed the middle, so the last two positions now enclose it as easy and hard.
    if (stillHarder != harder) break;
    here = next;
    stride *= 2;
  }
  while (!found) {
    // While a candidate lies strictly between the ends, the middle one is played and replaces the
    // end on its side of the centre, so the gap shrinks with every pass. With easy at 51 and hard
    // at 67 the next is 59. Played neighbours leave nothing to try.
    size_t next;
    if (hard - easy > 1)
      next = easy + (hard - easy) / 2;
    else if (!steps.count(hard))
      next = hard;
    else if (!steps.count(easy))
      next = easy;
    else
      break;
    const Step* step = measure(next);
    if (!step) return 1;
    if (step->verdict == WinRateInterval::Verdict::OnTarget)
      found = next;
    else if (step->interval.Rate() > centre)
      easy = next;
    else
      hard = next;
  }

  if (!found) {
    // Undoes the last trial, so the content in memory matches the unchanged file.
    level = saved;
    // Only for positions already played, as steps.at throws for the others.
    auto describe = [&](size_t i) {
      const Step& s = steps.at(i);
      return std::to_string(s.value) + " wins " + Fixed(s.interval.Rate()) + " % (" +
             Band(s.interval.Low(), s.interval.High()) + ")";
    };
    err << "tapfort: --tune " << level.Name() << ": no " << field << " puts the interval inside "
        << Band(options.low, options.high) << ": ";
    // Two different ends are the closest values on either side of the band's middle. Equal ends
    // mean the search ran into the limit of the range, and one value tells it all.
    if (steps.count(easy) && steps.count(hard) && easy != hard)
      err << "at " << describe(easy) << ", at " << describe(hard);
    else
      err << "at the end of its range " << describe(steps.count(hard) ? hard : easy);
    err << "; try another value (--knob), more starts (--seeds) or a wider band. " << path
        << " is unchanged\n";
    return 1;
  }

  const Step& best = steps.at(*found);
  // Applied afresh to the saved level, so what Rewrite reads is the original plus this one change.
  level = saved;
  SetValue(*content, level, knob, best.value);
  out << "tuned: " << level.Name() << " " << field << " " << original << " -> " << best.value
      << ": wins " << Fixed(best.interval.Rate()) << " % ("
      << Band(best.interval.Low(), best.interval.High()) << "), inside "
      << Band(options.low, options.high) << ", after " << stepCount << " steps\n";
  // Leaves the file alone when the present value was already on target; this still counts as
  // success.
  if (best.value == original) {
    out << "unchanged: " << path << "\n";
    return 0;
  }
  try {
    // Rewrite finishes before WriteAllText is called, so a field it cannot find throws while the
    // file is still untouched. The handler takes std::exception to cover that case as well as a
    // failed write.
    engine::Files::WriteAllText(path, Rewrite(text, *content, level, knob));
  } catch (const std::exception& e) {
    err << "tapfort: cannot write " << path << ": " << e.what() << "\n";
    return 1;
  }
  out << "wrote " << path << "\n";
  return 0;
}
