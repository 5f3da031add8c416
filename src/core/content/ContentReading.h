#pragma once
// What the readers of one content folder share while it loads: the folder, the
// content filled in so far, the problems found, and the names of colour sets
// and materials whose own files had problems (so that a reference to one is not
// reported a second time). Each configuration file has its own reader beside
// this one; ContentLoader runs them in order.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ContentProblem.h"
#include "core/GameContent.h"
#include "core/JsonFieldReader.h"

class ContentReading {
 public:
  using Json = nlohmann::json;
  static constexpr int COLOR_COUNT = 5;  // Blue..Yellow: one entry each in per-colour lists

  ContentReading(std::string dir, GameContent& content, std::vector<ContentProblem>& problems)
      : dir_(std::move(dir)), content_(content), problems_(problems) {}

  const std::string& Dir() const { return dir_; }
  GameContent& Content() { return content_; }
  std::vector<ContentProblem>& Problems() { return problems_; }

  // "_Configuration/<ClassName>.json".
  static std::string ConfigFile(const char* className);
  // A reader for that file, its numbers held to the bounds of `kind`.
  JsonFieldReader Reader(const std::string& file, const std::string& kind = "") {
    return JsonFieldReader(file, problems_, kind);
  }
  // Parses the reader's file, whose top level must be an object.
  std::optional<Json> Open(JsonFieldReader& reader, const std::string& wantedBy = "");

  // Named things defined by earlier files; nullptr (with a problem recorded,
  // unless the thing's own file was at fault) for an unknown name.
  std::shared_ptr<ColorSet> ColorSetNamed(JsonFieldReader& r, const std::string& field,
                                          const std::string& name);
  engine::MaterialRef MaterialNamed(JsonFieldReader& r, const std::string& field,
                                    const Json& value);
  void ColorSetBroken(const std::string& name) { brokenColorSets_.insert(name); }
  void MaterialBroken(const std::string& name) { brokenMaterials_.insert(name); }

  static bool IsTemplate(const std::string& name);
  static std::optional<MatColor> ParseColor(const std::string& name);
  // A required list of exactly COLOR_COUNT entries; a list of another length
  // is returned too, with a problem recorded.
  static const Json* PerColour(JsonFieldReader& r, const Json& json, const char* key);

 private:
  std::string dir_;
  GameContent& content_;
  std::vector<ContentProblem>& problems_;
  std::set<std::string> brokenColorSets_;
  std::set<std::string> brokenMaterials_;
};
