/*
 * Loads the level list and, for each name in it, the level file behind it, then stores the
 * resulting LevelsConfiguration in the shared content. Read walks the list and calls Level once
 * per distinct name; Level reads the fields, has Decorations fill the grid table, and checks the
 * rules that span several fields. A level with problems is left out of the list while the others
 * still load. Colour sets must already be loaded, since levels refer to them by name.
 */
#include "core/content/LevelsReader.h"

#include <map>

#include "core/ContentLoader.h"
#include "core/content/ContentRanges.h"
#include "types/LookNames.h"
#include "types/TemplateNames.h"

namespace {

using Json = ContentReading::Json;

// Asset names become file names: keep them plain.
bool IsPlainName(const std::string& name) {
  // The name is placed between the levels folder and ".json", so a slash of either kind would lead
  // to another folder: "Level1" passes, "a/b" does not.
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

// {"GridSize":{"x":C,"y":R},"Rows":[[R cells]...]}: R rows of C texts, first row next to the
// castle. The size is held to its bounds before the table is made.
bool Decorations(JsonFieldReader& r, const Json& json, StringTable2D& table) {
  const Json* deco = r.Object(json, "", "Decorations");
  if (!deco) return false;
  engine::Vec2Int size{0, 0};
  bool hasSize = r.Vec2Int(*deco, "Decorations", "GridSize", size);
  const Json* rows = r.Array(*deco, "Decorations", "Rows");
  // Without a usable size the table cannot be sized, and without rows there is nothing to put in
  // it, so this is the one place where the checks stop early.
  if (!hasSize || !rows) return false;
  bool ok = true;
  // A wrong row count is recorded but the loop below still runs, so mistakes inside the rows are
  // reported in the same pass.
  if (rows->size() != static_cast<size_t>(size.y)) {
    r.Problem("Decorations.Rows", "GridSize says " + std::to_string(size.y) + " rows, found " +
                                      std::to_string(rows->size()));
    ok = false;
  }
  // The table needs its full size before the first Set, and the size comes from GridSize, not from
  // the number of rows found.
  table.Resize(size);
  for (size_t row = 0; row < rows->size(); ++row) {
    std::string field = JsonFieldReader::Item("Decorations.Rows", row);
    const Json& cells = (*rows)[row];
    if (!cells.is_array()) {
      r.Problem(field, "expected a list of cells");
      ok = false;
      continue;
    }
    // With GridSize 3 x 2, a row of 4 cells gives "GridSize says 3 columns, found 4"; its cells
    // are still checked for being text.
    if (cells.size() != static_cast<size_t>(size.x)) {
      r.Problem(field, "GridSize says " + std::to_string(size.x) + " columns, found " +
                           std::to_string(cells.size()));
      ok = false;
    }
    for (size_t column = 0; column < cells.size(); ++column) {
      std::string text;
      if (!r.StringValue(cells[column], JsonFieldReader::Item(field, column), text)) {
        ok = false;
        continue;
      }
      // After the first mistake cells are only checked, no longer stored, because the caller drops
      // the level anyway. The index tests keep Set within the resized table.
      if (ok && row < static_cast<size_t>(size.y) && column < static_cast<size_t>(size.x))
        table.Set(static_cast<int>(column), static_cast<int>(row), std::move(text));
    }
  }
  return ok;
}

std::shared_ptr<LevelData> Level(ContentReading& reading, const std::string& name,
                                 const std::string& wantedBy) {
  JsonFieldReader r = reading.Reader(
      std::string(ContentLoader::LEVELS_FOLDER) + "/" + name + ".json", ContentRanges::LEVEL_KIND);
  auto json = reading.Open(r, wantedBy);
  if (!json) return nullptr;
  // Remembers how many problems existed before this level's fields were read. The checks below
  // record problems without returning, and the comparison at the end decides: 7 before and 7 after
  // returns the level, 8 after returns nullptr.
  size_t before = reading.Problems().size();
  auto level = std::make_shared<LevelData>();
  level->SetName(name);

  // Stays empty when the template is missing or unknown, which turns off the grid fit check below
  // instead of measuring against a made-up limit.
  std::optional<engine::Vec2Int> maxGrid;
  if (r.String(*json, "", "Level", level->Level)) {
    maxGrid = ContentLoader::LevelTemplateMaxGrid(level->Level);
    if (!maxGrid)
      r.Problem("Level", "unknown level template '" + level->Level + "' (" +
                             TemplateNames::LEVEL_SMALL + ", " + TemplateNames::LEVEL_MEDIUM +
                             ", " + TemplateNames::LEVEL_LARGE + ")");
  }
  std::string colorSet;
  if (r.String(*json, "", "ColorSet", colorSet))
    level->ColorSet = reading.ColorSetNamed(r, "ColorSet", colorSet);
  // Bounds of every number: ContentRanges; what follows depends on other fields.
  bool hasHeight = r.Int(*json, "", "StartHeight", level->StartHeight);
  r.Int(*json, "", "EnemiesToDefeat", level->EnemiesToDefeat);
  bool hasVikings = r.Int(*json, "", "VikingsToDefeat", level->VikingsToDefeat);
  // The range table lets the frequency be 0, which is right for a level without vikings. With
  // VikingsToDefeat 4 a frequency of 0 is reported here. hasVikings keeps the rule from judging a
  // count that was not read well.
  if (r.Int(*json, "", "VikingsFrequency", level->VikingsFrequency) && hasVikings &&
      level->VikingsToDefeat > 0 && level->VikingsFrequency <= 0)
    r.Problem("VikingsFrequency", "must be positive on a level with vikings, is " +
                                      std::to_string(level->VikingsFrequency));
  r.Bool(*json, "", "Hard", level->Hard, false);
  if (r.String(*json, "", "Look", level->Look, false) && !LookNames::IsKnown(level->Look)) {
    std::string known;
    for (const char* look : LookNames::ALL) known += std::string(known.empty() ? "" : ", ") + look;
    r.Problem("Look", "unknown look '" + level->Look + "' (" + known + ")");
  }

  // The rules inside need a complete table, so they are skipped when Decorations found a mistake.
  // The table is filled directly in the level, which is what HasBarricadeAt asks.
  if (Decorations(r, *json, level->Decorations)) {
    engine::Vec2Int size = level->Decorations.GridSize();
    // Exceeding the template in either direction is enough: a 7 x 5 grid does not fit a limit of 6
    // x 8.
    if (maxGrid && (size.x > maxGrid->x || size.y > maxGrid->y))
      r.Problem("Decorations.GridSize", "a " + std::to_string(size.x) + " x " +
                                            std::to_string(size.y) + " grid does not fit " +
                                            level->Level + " (up to " + std::to_string(maxGrid->x) +
                                            " x " + std::to_string(maxGrid->y) + ")");
    // Nothing stands below the entry row to beat such a barricade down: its
    // column would never receive an enemy.
    for (int x = 0; x < size.x; ++x)
      if (level->HasBarricadeAt(x, 0))
        r.Problem(JsonFieldReader::Item(JsonFieldReader::Item("Decorations.Rows", size.y - 1), x),
                  "a barricade in the entry row (the last row) blocks its column for good");
    // The range table already demands at least 1, so only the upper end, which depends on this
    // grid, is tested here.
    if (hasHeight && level->StartHeight > size.y)
      r.Problem("StartHeight", "must be between 1 and the grid's " + std::to_string(size.y) +
                                   " rows, is " + std::to_string(level->StartHeight));
  }
  return reading.Problems().size() == before ? level : nullptr;
}

}  // namespace

void LevelsReader::Read(ContentReading& reading) {
  JsonFieldReader r = reading.Reader(ContentReading::ConfigFile(LevelsConfiguration::CLASS_NAME),
                                     LevelsConfiguration::CLASS_NAME);
  auto json = reading.Open(r);
  if (!json) return;
  auto l = std::make_shared<LevelsConfiguration>();
  l->SetName(LevelsConfiguration::CLASS_NAME);
  int32_t levelCount = 0;
  if (const Json* list = r.Array(*json, "", "Levels")) {
    // Counts the entries in the file, not the levels that loaded, so a broken level does not also
    // make a correct LevelRepeatStartIndex look out of range. The clamp keeps the cast to int32_t
    // from overflowing.
    levelCount = static_cast<int32_t>(std::min<size_t>(list->size(), INT32_MAX));
    std::map<std::string, std::shared_ptr<LevelData>> loaded;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string field = JsonFieldReader::Item("Levels", i), name;
      if (!r.StringValue((*list)[i], field, name)) continue;
      if (!IsPlainName(name)) {
        r.Problem(field, "'" + name + "' is not a plain level asset name");
        continue;
      }
      // A level listed twice is read once, and both entries share the same LevelData. A failed
      // level is remembered as nullptr, so its problems are not recorded again for the second
      // entry.
      auto it = loaded.find(name);
      if (it == loaded.end())
        it = loaded.emplace(name, Level(reading, name, r.File() + " " + field)).first;
      if (it->second) l->Levels.push_back(it->second);
    }
    if (list->empty()) r.Problem("Levels", "there are no levels");
  }
  if (r.Int(*json, "", "LevelRepeatStartIndex", l->LevelRepeatStartIndex)) {
    // The index counts from 0, so with 10 levels 9 is the last valid value and 10 is reported.
    // With a levelCount of 0 the upper test is skipped, leaving only the test for negative values.
    if (l->LevelRepeatStartIndex < 0 || (levelCount > 0 && l->LevelRepeatStartIndex >= levelCount))
      r.Problem("LevelRepeatStartIndex", "must be between 0 and " + std::to_string(levelCount - 1) +
                                             " (there are " + std::to_string(levelCount) +
                                             " levels), is " +
                                             std::to_string(l->LevelRepeatStartIndex));
  }
  r.Int(*json, "", "MaxHP", l->MaxHP);
  // The values of the level being played are written when a level loads;
  // a file may leave them out.
  r.Vec2Int(*json, "", "GridSize", l->GridSize, false);
  r.Int(*json, "", "StartHeight", l->StartHeight, false);
  r.Int(*json, "", "EnemiesToDefeat", l->EnemiesToDefeat, false);
  r.Int(*json, "", "VikingsToDefeat", l->VikingsToDefeat, false);
  std::string current;
  // A file that leaves the name out causes no lookup, so it gets no complaint about an unknown
  // colour set.
  if (r.String(*json, "", "CurrentColorSet", current, false))
    l->CurrentColorSet = reading.ColorSetNamed(r, "CurrentColorSet", current);
  // Stored even if some levels were dropped, so l->Levels can be shorter than the list in the
  // file.
  reading.Content().Levels = l;
}
