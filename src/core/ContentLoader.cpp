/*
 * Fills one GameContent from a content folder and gathers the problems met on the way. FromFolder
 * hands the loader's content and problem list by reference to a ContentReading, which passes
 * through the readers in a fixed order. LoadOrThrow and CheckContent both build on FromFolder and
 * differ in how they report: an exception, or printed lines with an exit status.
 */
#include "core/ContentLoader.h"

#include <ostream>

#include "core/content/AssetsReader.h"
#include "core/content/AudioReader.h"
#include "core/content/ColorSetsReader.h"
#include "core/content/ContentReading.h"
#include "core/content/GUIReader.h"
#include "core/content/GameplayReader.h"
#include "core/content/LevelsReader.h"
#include "core/content/MaterialsReader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "types/TemplateNames.h"

namespace {

// In order: materials and colour sets first, as the other files refer to them.
void ReadAll(ContentReading& reading) {
  // Without the folder no reader runs, so the result is this one problem and not a further one for
  // each file.
  if (!engine::Files::IsDirectory(reading.Dir())) {
    reading.Problems().push_back({reading.Dir(), "", "content folder not found"});
    return;
  }
  MaterialsReader::Read(reading);
  ColorSetsReader::Read(reading);
  AssetsReader::Read(reading);
  GameplayReader::Read(reading);
  LevelsReader::Read(reading);
  GUIReader::Read(reading);
  AudioReader::Read(reading);
  // The editor's settings have no fields the game reads: the file must be there.
  JsonFieldReader editor =
      reading.Reader(ContentReading::ConfigFile(EditorConfiguration::CLASS_NAME));
  // When the file does not open, content.Editor stays null.
  if (!reading.Open(editor)) return;
  auto& content = reading.Content();
  content.Editor = std::make_shared<EditorConfiguration>();
  content.Editor->SetName(EditorConfiguration::CLASS_NAME);
}

}  // namespace

std::optional<engine::Vec2Int> ContentLoader::LevelTemplateMaxGrid(
    const std::string& templateName) {
  // Sizes are columns by rows, so the small template takes at most 5 columns and 7 rows.
  if (templateName == TemplateNames::LEVEL_SMALL) return engine::Vec2Int(5, 7);
  if (templateName == TemplateNames::LEVEL_MEDIUM) return engine::Vec2Int(6, 8);
  if (templateName == TemplateNames::LEVEL_LARGE) return engine::Vec2Int(7, 10);
  return std::nullopt;
}

ContentLoader ContentLoader::FromFolder(const std::string& contentDir) {
  ContentLoader loader;
  // An exception ends the reading but not the call: what was read before it stays in the loader,
  // and the added problem makes Ok() false.
  try {
    ContentReading reading(contentDir, *loader.content, loader.problems);
    ReadAll(reading);
  } catch (const std::exception& e) {
    // Each file's own failures are its reader's problems; this is one outside
    // any file (a folder vanishing half-way, memory running out).
    loader.problems.push_back({contentDir, "", e.what()});
  }
  return loader;
}

ContentLoader ContentLoader::FromResources() { return FromFolder(engine::Paths::ResourcesPath()); }

std::shared_ptr<GameContent> ContentLoader::LoadOrThrow(const std::string& contentDir) {
  ContentLoader loader = FromFolder(contentDir);
  // One problem is enough to refuse the whole content, so a caller never receives a partly filled
  // one.
  if (!loader.Ok()) {
    std::string text = "The content in '" + contentDir + "' has " +
                       std::to_string(loader.problems.size()) + " problem(s):";
    for (const auto& p : loader.problems) text += "\n" + p.ToString();
    throw std::runtime_error(text);
  }
  return loader.content;
}

int ContentLoader::CheckContent(const std::string& contentDir, std::ostream& out) {
  ContentLoader loader = FromFolder(contentDir);
  // Ok() comes first because Levels may be null after a failed load.
  if (loader.Ok()) {
    out << "content ok: " << loader.content->Levels->Levels.size() << " levels\n";
    return 0;
  }
  for (const auto& p : loader.problems) out << p.ToString() << "\n";
  return 2;
}
