#pragma once
// Loads the game's content from a content folder:
//   _Configuration/<Class>.json           one file per configuration asset
//   _Configuration/Levels/<Asset>.json    one file per level, listed by LevelsConfiguration
//   _Configuration/ColorSets/<Asset>.json colour sets, referred to by name
//   _Configuration/Materials.json         named materials:
//   {"Materials":[{"Name","Color":"#rrggbb[aa]","Shader"}]}
// Keys are the fields' names. Every problem found (missing file, malformed JSON,
// missing or mistyped field, unknown template, colour or material, broken rule)
// is collected with its file and field; loading does not stop at the first.
// Each file has its reader in core/content/; the bounds of every number are
// the one table of core/content/ContentRanges.
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ContentProblem.h"
#include "core/GameContent.h"

class ContentLoader {
 public:
  static constexpr const char* MATERIALS_FILE = "_Configuration/Materials.json";
  static constexpr const char* LEVELS_FOLDER = "_Configuration/Levels";
  static constexpr const char* COLOR_SETS_FOLDER = "_Configuration/ColorSets";

  // The largest grid (columns x rows) each level template frames; nullopt for
  // a name that is not a level template.
  static std::optional<engine::Vec2Int> LevelTemplateMaxGrid(const std::string& templateName);

  // Reads the folder (the resources folder by default). The content is usable
  // only when there are no problems.
  static ContentLoader FromFolder(const std::string& contentDir);
  static ContentLoader FromResources();

  bool Ok() const { return problems.empty(); }
  const std::vector<ContentProblem>& Problems() const { return problems; }
  // Everything that loaded; parts with problems may be missing or incomplete.
  const std::shared_ptr<GameContent>& Content() const { return content; }

  // The content, or std::runtime_error listing every problem (one per line).
  static std::shared_ptr<GameContent> LoadOrThrow(const std::string& contentDir);

  // `tapfort --check-content [--content-dir DIR]`: prints "content ok: N levels"
  // or one problem per line; returns the exit status (0 ok, 2 problems).
  static int CheckContent(const std::string& contentDir, std::ostream& out);

 private:
  ContentLoader() = default;
  std::shared_ptr<GameContent> content = std::make_shared<GameContent>();
  std::vector<ContentProblem> problems;
};
