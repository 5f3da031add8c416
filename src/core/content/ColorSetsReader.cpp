/*
 * Loads every .json file of the colour set folder as one set, named after the file. A set enters
 * the content only if its list is not empty and all its entries are good. Otherwise its name is
 * marked broken, so that ContentReading::ColorSetNamed does not report references to it again. It
 * therefore has to run before any reader that looks up colour sets.
 */
#include "core/content/ColorSetsReader.h"

#include "core/ContentLoader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

void ColorSetsReader::Read(ContentReading& reading) {
  using Json = ContentReading::Json;
  std::string folder = engine::Paths::Join(reading.Dir(), ContentLoader::COLOR_SETS_FOLDER);
  if (!engine::Files::IsDirectory(folder)) {
    reading.Problems().push_back({ContentLoader::COLOR_SETS_FOLDER, "", "folder not found"});
    return;
  }
  for (const auto& fileName : engine::Files::List(folder)) {
    // The shortest accepted name has one character before the extension, as in "A.json". The
    // length test must come first, since on a shorter name the subtraction could wrap around and
    // substr would throw.
    if (fileName.size() < 6 || fileName.substr(fileName.size() - 5) != ".json") continue;
    JsonFieldReader r =
        reading.Reader(std::string(ContentLoader::COLOR_SETS_FOLDER) + "/" + fileName);
    auto json = reading.Open(r);
    if (!json) continue;
    auto set = std::make_shared<ColorSet>();
    set->SetName(engine::Paths::Stem(fileName));
    const Json* colors = r.Array(*json, "", "Colors");
    if (!colors) {
      reading.ColorSetBroken(set->Name());
      continue;
    }
    // Cleared by a bad entry, but the loop goes on so that the remaining entries are checked too.
    bool ok = true;
    for (size_t i = 0; i < colors->size(); ++i) {
      std::string field = JsonFieldReader::Item("Colors", i), name;
      if (!r.StringValue((*colors)[i], field, name)) {
        ok = false;
        continue;
      }
      if (auto color = ContentReading::ParseColor(name)) {
        // Repeats are kept: a list naming Red twice yields two Red entries.
        set->Colors.push_back(*color);
      } else {
        r.Problem(field, name == "None"
                             ? "None is not an enemy colour"
                             : "unknown colour '" + name + "' (Blue, Green, Purple, Red, Yellow)");
        ok = false;
      }
    }
    // The loop never runs for an empty list and would leave `ok` true.
    if (colors->empty()) {
      r.Problem("Colors", "the colour set is empty");
      ok = false;
    }
    if (ok)
      reading.Content().ColorSets[set->Name()] = set;
    else
      reading.ColorSetBroken(set->Name());
  }
}
