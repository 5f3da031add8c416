#include "core/ContentLoader.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "core/JsonFieldReader.h"
#include "core/TemplateNames.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace {

using Json = nlohmann::json;

constexpr int kColorCount = 5;  // Blue..Yellow: one entry each in the per-colour arrays

const std::vector<std::string>& AllTemplates() {
  static const std::vector<std::string> names = {
      TemplateNames::ENEMY,
      TemplateNames::BARRICADE,
      TemplateNames::ARROW,
      TemplateNames::HAND,
      TemplateNames::DARK_BACKGROUND,
      TemplateNames::ICE_CUBE,
      TemplateNames::DEATH_PUFF_BLUE,
      TemplateNames::DEATH_PUFF_GREEN,
      TemplateNames::DEATH_PUFF_PURPLE,
      TemplateNames::DEATH_PUFF_RED,
      TemplateNames::DEATH_PUFF_YELLOW,
      TemplateNames::FIRE_EXPLOSION,
      TemplateNames::LIGHTNING_EXPLOSION,
      TemplateNames::LIGHTNING_STRIKE,
      TemplateNames::ICE_TRAIL,
      TemplateNames::HELMET_PARTICLE,
      TemplateNames::LEVEL_SMALL,
      TemplateNames::LEVEL_MEDIUM,
      TemplateNames::LEVEL_LARGE,
      TemplateNames::GAMEPLAY_SCREEN,
      TemplateNames::WIN_POPUP,
      TemplateNames::LOSE_POPUP,
  };
  return names;
}

const std::vector<std::string>& ScreenTemplates() {
  static const std::vector<std::string> names = {
      TemplateNames::GAMEPLAY_SCREEN, TemplateNames::WIN_POPUP, TemplateNames::LOSE_POPUP};
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string ConfigFile(const char* className) {
  return std::string(Configuration::RESOURCES_FOLDER) + "/" + className + ".json";
}

// Asset names become file names: keep them plain.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

std::optional<MatColor> ParseColor(const std::string& name) {
  for (int i = 0; i < kColorCount; ++i)
    if (name == MatColorName(static_cast<MatColor>(i))) return static_cast<MatColor>(i);
  return std::nullopt;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Vec4> ParseHexColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int value = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char ch = text[k];
      int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                             : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  return engine::Vec4(channels[0], channels[1], channels[2], channels[3]);
}

class Loading {
 public:
  Loading(std::string dir, GameContent& content, std::vector<ContentProblem>& problems)
      : dir(std::move(dir)), content(content), problems(problems) {}

  void All() {
    if (!engine::Files::IsDirectory(dir)) {
      problems.push_back({dir, "", "content folder not found"});
      return;
    }
    Materials();
    ColorSets();
    Assets();
    Gameplay();
    Levels();
    GUI();
    Audio();
    Editor();
  }

 private:
  // Parses a file whose top level must be an object; the reader stays valid.
  std::optional<Json> Open(JsonFieldReader& reader, const std::string& wantedBy = "") {
    auto json = reader.Parse(dir, wantedBy);
    if (json && !json->is_object()) {
      reader.Problem("", "expected a JSON object at the top");
      return std::nullopt;
    }
    return json;
  }

  void Materials() {
    JsonFieldReader r(ContentLoader::MATERIALS_FILE, problems);
    auto json = Open(r);
    if (!json) return;
    const Json* list = r.Array(*json, "", "Materials");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string field = JsonFieldReader::Item("Materials", i);
      const Json& item = (*list)[i];
      if (!r.IsObject(item, field)) continue;
      std::string name, color, shader;
      bool ok = r.String(item, field, "Name", name);
      ok = r.String(item, field, "Color", color) && ok;
      ok = r.String(item, field, "Shader", shader) && ok;
      if (!ok) {
        brokenMaterials.insert(name);
        continue;
      }
      auto rgba = ParseHexColor(color);
      if (name.empty()) r.Problem(JsonFieldReader::Field(field, "Name"), "empty material name");
      if (!rgba)
        r.Problem(JsonFieldReader::Field(field, "Color"),
                  "'" + color + "' is not #rrggbb or #rrggbbaa");
      if (shader != "lit" && shader != "unlit" && shader != "glow")
        r.Problem(JsonFieldReader::Field(field, "Shader"),
                  "unknown shader '" + shader + "' (lit, unlit, glow)");
      if (content.Materials.count(name)) {
        r.Problem(JsonFieldReader::Field(field, "Name"),
                  "material '" + name + "' is defined twice");
        continue;
      }
      if (name.empty() || !rgba || (shader != "lit" && shader != "unlit" && shader != "glow")) {
        brokenMaterials.insert(name);
        continue;
      }
      content.Materials[name] = std::make_shared<engine::Material>(name, *rgba, shader);
    }
  }

  void ColorSets() {
    std::string folder = engine::Paths::Join(dir, ContentLoader::COLOR_SETS_FOLDER);
    if (!engine::Files::IsDirectory(folder)) {
      problems.push_back({ContentLoader::COLOR_SETS_FOLDER, "", "folder not found"});
      return;
    }
    for (const auto& fileName : engine::Files::List(folder)) {
      if (fileName.size() < 6 || fileName.substr(fileName.size() - 5) != ".json") continue;
      JsonFieldReader r(std::string(ContentLoader::COLOR_SETS_FOLDER) + "/" + fileName, problems);
      auto json = Open(r);
      if (!json) continue;
      auto set = std::make_shared<ColorSet>();
      set->SetName(engine::Paths::Stem(fileName));
      const Json* colors = r.Array(*json, "", "Colors");
      if (!colors) {
        brokenColorSets.insert(set->Name());
        continue;
      }
      bool ok = true;
      for (size_t i = 0; i < colors->size(); ++i) {
        std::string field = JsonFieldReader::Item("Colors", i), name;
        if (!r.StringValue((*colors)[i], field, name)) {
          ok = false;
          continue;
        }
        if (auto color = ParseColor(name)) {
          set->Colors.push_back(*color);
        } else {
          r.Problem(field, name == "None" ? "None is not an enemy colour"
                                          : "unknown colour '" + name +
                                                "' (Blue, Green, Purple, Red, Yellow)");
          ok = false;
        }
      }
      if (colors->empty()) {
        r.Problem("Colors", "the colour set is empty");
        ok = false;
      }
      if (ok)
        content.ColorSets[set->Name()] = set;
      else
        brokenColorSets.insert(set->Name());
    }
  }

  std::shared_ptr<ColorSet> ColorSetNamed(JsonFieldReader& r, const std::string& field,
                                          const std::string& name) {
    auto it = content.ColorSets.find(name);
    if (it != content.ColorSets.end()) return it->second;
    // A set whose own file has problems was reported there already.
    if (brokenColorSets.count(name)) return nullptr;
    r.Problem(field, "unknown colour set '" + name + "' (no usable " +
                         ContentLoader::COLOR_SETS_FOLDER + "/" + name + ".json)");
    return nullptr;
  }

  void Template(JsonFieldReader& r, const Json& json, const char* key, std::string& out) {
    if (!r.String(json, "", key, out)) return;
    if (!Contains(AllTemplates(), out)) r.Problem(key, "unknown template '" + out + "'");
  }

  engine::MaterialRef MaterialNamed(JsonFieldReader& r, const std::string& field,
                                    const Json& value) {
    std::string name;
    if (!r.StringValue(value, field, name)) return nullptr;
    auto it = content.Materials.find(name);
    if (it != content.Materials.end()) return it->second;
    if (brokenMaterials.count(name)) return nullptr;  // reported where it is defined
    r.Problem(field, "unknown material '" + name + "'");
    return nullptr;
  }

  // One entry per colour Blue..Yellow.
  const Json* PerColour(JsonFieldReader& r, const Json& json, const char* key) {
    const Json* list = r.Array(json, "", key);
    if (list && list->size() != kColorCount) {
      r.Problem(key, "expected " + std::to_string(kColorCount) +
                         " entries (Blue, Green, Purple, Red, Yellow), found " +
                         std::to_string(list->size()));
    }
    return list;
  }

  void Materials(JsonFieldReader& r, const Json& json, const char* key,
                 std::vector<engine::MaterialRef>& out) {
    const Json* list = PerColour(r, json, key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i)
      out.push_back(MaterialNamed(r, JsonFieldReader::Item(key, i), (*list)[i]));
  }

  void Assets() {
    JsonFieldReader r(ConfigFile(AssetsConfiguration::CLASS_NAME), problems);
    auto json = Open(r);
    if (!json) return;
    auto a = std::make_shared<AssetsConfiguration>();
    a->SetName(AssetsConfiguration::CLASS_NAME);
    Template(r, *json, "EnemyPrefab", a->EnemyPrefab);
    Template(r, *json, "BarricadePrefab", a->BarricadePrefab);
    Template(r, *json, "ArrowPrefab", a->ArrowPrefab);
    Template(r, *json, "HandPrefab", a->HandPrefab);
    Template(r, *json, "BckgdPrefab", a->BckgdPrefab);
    Template(r, *json, "IceCube", a->IceCube);
    Materials(r, *json, "BodyMaterials", a->BodyMaterials);
    Materials(r, *json, "HeadMaterials", a->HeadMaterials);
    Materials(r, *json, "LightingMaterials", a->LightingMaterials);
    if (const Json* gray = r.Member(*json, "", "GrayMaterial"))
      a->GrayMaterial = MaterialNamed(r, "GrayMaterial", *gray);
    if (const Json* list = PerColour(r, *json, "DeathParticles")) {
      for (size_t i = 0; i < list->size(); ++i) {
        std::string field = JsonFieldReader::Item("DeathParticles", i), name;
        if (!r.StringValue((*list)[i], field, name)) continue;
        if (!Contains(AllTemplates(), name)) r.Problem(field, "unknown template '" + name + "'");
        a->DeathParticles.push_back(name);
      }
    }
    Template(r, *json, "FireExplosionParticle", a->FireExplosionParticle);
    Template(r, *json, "LightningExplosionParticle", a->LightningExplosionParticle);
    Template(r, *json, "LightningStrikeParticle", a->LightningStrikeParticle);
    Template(r, *json, "IceTrail", a->IceTrail);
    Template(r, *json, "HelmetParticle", a->HelmetParticle);
    content.Assets = a;
  }

  void Gameplay() {
    JsonFieldReader r(ConfigFile(GameplayConfiguration::CLASS_NAME), problems);
    auto json = Open(r);
    if (!json) return;
    auto g = std::make_shared<GameplayConfiguration>();
    g->SetName(GameplayConfiguration::CLASS_NAME);
    r.Bool(*json, "", "PreloadLevelOnStartup", g->PreloadLevelOnStartup);
    r.Float(*json, "", "CameraMargin", g->CameraMargin);
    r.Vec3(*json, "", "CameraOffset", g->CameraOffset);
    if (r.Int(*json, "", "InputLayerMask", g->InputLayerMask)) {
      uint32_t mask = static_cast<uint32_t>(g->InputLayerMask);
      if (!(mask & (1u << 3)))
        r.Problem("InputLayerMask", "must select layer 3 (Input), where enemies can be tapped");
      if (mask & 1u)
        r.Problem("InputLayerMask",
                  "must not select layer 0 (Default), where the tutorials park enemies");
    }
    if (r.Float(*json, "", "RunSpeedMultiplier", g->RunSpeedMultiplier) &&
        !(g->RunSpeedMultiplier >= 1))
      r.Problem("RunSpeedMultiplier", "must be at least 1");
    if (r.Float(*json, "", "WalkSpeedMultiplier", g->WalkSpeedMultiplier) &&
        !(g->WalkSpeedMultiplier >= 1))
      r.Problem("WalkSpeedMultiplier", "must be at least 1");
    if (r.Float(*json, "", "SpawnInterval", g->SpawnInterval) && !(g->SpawnInterval >= 0))
      r.Problem("SpawnInterval", "must not be negative");
    if (r.Float(*json, "", "FlyightDuration", g->FlyightDuration) && !(g->FlyightDuration > 0))
      r.Problem("FlyightDuration", "must be positive");
    if (r.Int(*json, "", "MinComboToShow", g->MinComboToShow) && g->MinComboToShow < 1)
      r.Problem("MinComboToShow", "must be at least 1");
    if (r.Int(*json, "", "MinComboForModifier", g->MinComboForModifier) &&
        g->MinComboForModifier < 1)
      r.Problem("MinComboForModifier", "must be at least 1");
    content.Gameplay = g;
  }

  void Levels() {
    JsonFieldReader r(ConfigFile(LevelsConfiguration::CLASS_NAME), problems);
    auto json = Open(r);
    if (!json) return;
    auto l = std::make_shared<LevelsConfiguration>();
    l->SetName(LevelsConfiguration::CLASS_NAME);
    if (const Json* list = r.Array(*json, "", "Levels")) {
      std::map<std::string, std::shared_ptr<LevelData>> loaded;
      for (size_t i = 0; i < list->size(); ++i) {
        std::string field = JsonFieldReader::Item("Levels", i), name;
        if (!r.StringValue((*list)[i], field, name)) continue;
        if (!IsPlainName(name)) {
          r.Problem(field, "'" + name + "' is not a plain level asset name");
          continue;
        }
        auto it = loaded.find(name);
        if (it == loaded.end())
          it = loaded.emplace(name, Level(name, r.File() + " " + field)).first;
        if (it->second) l->Levels.push_back(it->second);
      }
      if (list->empty()) r.Problem("Levels", "there are no levels");
    }
    int32_t levelCount =
        static_cast<int32_t>(r.Member(*json, "", "Levels", false) && (*json)["Levels"].is_array()
                                 ? (*json)["Levels"].size()
                                 : 0);
    if (r.Int(*json, "", "LevelRepeatStartIndex", l->LevelRepeatStartIndex)) {
      if (l->LevelRepeatStartIndex < 0 ||
          (levelCount > 0 && l->LevelRepeatStartIndex >= levelCount))
        r.Problem("LevelRepeatStartIndex", "must be between 0 and " +
                                               std::to_string(levelCount - 1) + " (there are " +
                                               std::to_string(levelCount) + " levels), is " +
                                               std::to_string(l->LevelRepeatStartIndex));
    }
    if (r.Int(*json, "", "MaxHP", l->MaxHP) && l->MaxHP <= 0)
      r.Problem("MaxHP", "must be positive");
    // The values of the level being played are written when a level loads;
    // a file may leave them out.
    r.Vec2Int(*json, "", "GridSize", l->GridSize, false);
    r.Int(*json, "", "StartHeight", l->StartHeight, false);
    r.Int(*json, "", "EnemiesToDefeat", l->EnemiesToDefeat, false);
    r.Int(*json, "", "VikingsToDefeat", l->VikingsToDefeat, false);
    std::string current;
    if (r.String(*json, "", "CurrentColorSet", current, false))
      l->CurrentColorSet = ColorSetNamed(r, "CurrentColorSet", current);
    content.Levels = l;
  }

  std::shared_ptr<LevelData> Level(const std::string& name, const std::string& wantedBy) {
    JsonFieldReader r(std::string(ContentLoader::LEVELS_FOLDER) + "/" + name + ".json", problems);
    auto json = Open(r, wantedBy);
    if (!json) return nullptr;
    size_t before = problems.size();
    auto level = std::make_shared<LevelData>();
    level->SetName(name);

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
      level->ColorSet = ColorSetNamed(r, "ColorSet", colorSet);
    bool hasHeight = r.Int(*json, "", "StartHeight", level->StartHeight);
    if (r.Int(*json, "", "EnemiesToDefeat", level->EnemiesToDefeat) && level->EnemiesToDefeat <= 0)
      r.Problem("EnemiesToDefeat",
                "must be positive, is " + std::to_string(level->EnemiesToDefeat));
    bool hasVikings = r.Int(*json, "", "VikingsToDefeat", level->VikingsToDefeat);
    if (hasVikings && level->VikingsToDefeat < 0)
      r.Problem("VikingsToDefeat", "must not be negative");
    if (r.Int(*json, "", "VikingsFrequency", level->VikingsFrequency)) {
      if (hasVikings && level->VikingsToDefeat > 0 && level->VikingsFrequency <= 0)
        r.Problem("VikingsFrequency", "must be positive on a level with vikings, is " +
                                          std::to_string(level->VikingsFrequency));
      else if (level->VikingsFrequency < 0)
        r.Problem("VikingsFrequency", "must not be negative");
    }

    if (Decorations(r, *json, level->Decorations)) {
      engine::Vec2Int size = level->Decorations.GridSize();
      if (maxGrid && (size.x > maxGrid->x || size.y > maxGrid->y))
        r.Problem("Decorations.GridSize",
                  "a " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                      " grid does not fit " + level->Level + " (up to " +
                      std::to_string(maxGrid->x) + " x " + std::to_string(maxGrid->y) + ")");
      // Nothing stands below the entry row to beat such a barricade down: its
      // column would never receive an enemy.
      for (int x = 0; x < size.x; ++x)
        if (level->HasBarricadeAt(x, 0))
          r.Problem(JsonFieldReader::Item(JsonFieldReader::Item("Decorations.Rows", size.y - 1), x),
                    "a barricade in the entry row (the last row) blocks its column for good");
      if (hasHeight && (level->StartHeight < 1 || level->StartHeight > size.y))
        r.Problem("StartHeight", "must be between 1 and the grid's " + std::to_string(size.y) +
                                     " rows, is " + std::to_string(level->StartHeight));
    }
    return problems.size() == before ? level : nullptr;
  }

  // {"GridSize":{"x":C,"y":R},"Rows":[[R cells]...]}: R rows of C texts, first row next to the
  // castle.
  bool Decorations(JsonFieldReader& r, const Json& json, StringTable2D& table) {
    const Json* deco = r.Object(json, "", "Decorations");
    if (!deco) return false;
    engine::Vec2Int size{0, 0};
    bool hasSize = r.Vec2Int(*deco, "Decorations", "GridSize", size);
    const Json* rows = r.Array(*deco, "Decorations", "Rows");
    if (!hasSize || !rows) return false;
    if (size.x < 1 || size.y < 1) {
      r.Problem("Decorations.GridSize", "must be at least 1 x 1, is " + std::to_string(size.x) +
                                            " x " + std::to_string(size.y));
      return false;
    }
    bool ok = true;
    if (rows->size() != static_cast<size_t>(size.y)) {
      r.Problem("Decorations.Rows", "GridSize says " + std::to_string(size.y) + " rows, found " +
                                        std::to_string(rows->size()));
      ok = false;
    }
    table.Resize(size);
    for (size_t row = 0; row < rows->size(); ++row) {
      std::string field = JsonFieldReader::Item("Decorations.Rows", row);
      const Json& cells = (*rows)[row];
      if (!cells.is_array()) {
        r.Problem(field, "expected a list of cells");
        ok = false;
        continue;
      }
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
        if (ok && row < static_cast<size_t>(size.y) && column < static_cast<size_t>(size.x))
          table.Set(static_cast<int>(column), static_cast<int>(row), std::move(text));
      }
    }
    return ok;
  }

  void GUI() {
    JsonFieldReader r(ConfigFile(GUIConfiguration::CLASS_NAME), problems);
    auto json = Open(r);
    if (!json) return;
    auto g = std::make_shared<GUIConfiguration>();
    g->SetName(GUIConfiguration::CLASS_NAME);
    if (const Json* list = r.Array(*json, "", "AllGUIScreens")) {
      for (size_t i = 0; i < list->size(); ++i) {
        std::string field = JsonFieldReader::Item("AllGUIScreens", i);
        const Json& item = (*list)[i];
        if (!r.IsObject(item, field)) continue;
        GUIConfiguration::ScreenTemplate screen;
        std::string type;
        bool ok = r.String(item, field, "Template", screen.Template);
        ok = r.String(item, field, "GUIScreenType", type) && ok;
        if (!ok) continue;
        if (!Contains(ScreenTemplates(), screen.Template)) {
          r.Problem(JsonFieldReader::Field(field, "Template"), "unknown screen template '" +
                                                                   screen.Template + "' (" +
                                                                   ListOf(ScreenTemplates()) + ")");
          continue;
        }
        auto parsed = ParseGUIScreenType(type);
        if (!parsed) {
          r.Problem(JsonFieldReader::Field(field, "GUIScreenType"),
                    "unknown screen type '" + type + "'");
          continue;
        }
        screen.GUIScreenType = *parsed;
        g->AllGUIScreens.push_back(screen);
      }
    }
    // Settings with defaults: a file may leave them out.
    r.Bool(*json, "", "ForceSafeAreaForIphone", g->ForceSafeAreaForIphone, false);
    if (const Json* pad = r.Object(*json, "", "SafeAreaPadding", false)) {
      r.Int(*pad, "SafeAreaPadding", "left", g->SafeAreaPadding.left);
      r.Int(*pad, "SafeAreaPadding", "right", g->SafeAreaPadding.right);
      r.Int(*pad, "SafeAreaPadding", "top", g->SafeAreaPadding.top);
      r.Int(*pad, "SafeAreaPadding", "bottom", g->SafeAreaPadding.bottom);
    }
    r.Bool(*json, "", "AdsEnabled", g->AdsEnabled, false);
    r.Float(*json, "", "winPanelDelay", g->winPanelDelay, false);
    r.Float(*json, "", "winPanelWithExplosivesDelay", g->winPanelWithExplosivesDelay, false);
    r.String(*json, "", "privacyPolicyURL", g->privacyPolicyURL, false);
    r.Float(*json, "", "showScreenTime", g->showScreenTime, false);
    r.Float(*json, "", "hideScreenTime", g->hideScreenTime, false);
    r.Float(*json, "", "showPopupTime", g->showPopupTime, false);
    r.Float(*json, "", "hidePopusTime", g->hidePopusTime, false);
    content.GUI = g;
  }

  void Audio() {
    JsonFieldReader r(ConfigFile(AudioConfiguration::CLASS_NAME), problems);
    auto json = Open(r);
    if (!json) return;
    auto a = std::make_shared<AudioConfiguration>();
    a->SetName(AudioConfiguration::CLASS_NAME);
    for (int i = 0; i < AudioConfiguration::CLIP_ARRAY_COUNT; ++i) {
      std::string key = "_clipsArray_" + std::to_string(i);
      const Json* list = r.Array(*json, "", key.c_str());
      if (!list) continue;
      for (size_t k = 0; k < list->size(); ++k) {
        std::string clip;
        if (r.StringValue((*list)[k], JsonFieldReader::Item(key, k), clip))
          a->GetSoundArray(i)->push_back(clip);
      }
    }
    content.Audio = a;
  }

  void Editor() {
    JsonFieldReader r(ConfigFile(EditorConfiguration::CLASS_NAME), problems);
    if (!Open(r)) return;
    content.Editor = std::make_shared<EditorConfiguration>();
    content.Editor->SetName(EditorConfiguration::CLASS_NAME);
  }

  std::string dir;
  std::set<std::string> brokenColorSets;
  std::set<std::string> brokenMaterials;
  GameContent& content;
  std::vector<ContentProblem>& problems;
};

}  // namespace

std::optional<engine::Vec2Int> ContentLoader::LevelTemplateMaxGrid(
    const std::string& templateName) {
  if (templateName == TemplateNames::LEVEL_SMALL) return engine::Vec2Int(5, 7);
  if (templateName == TemplateNames::LEVEL_MEDIUM) return engine::Vec2Int(6, 8);
  if (templateName == TemplateNames::LEVEL_LARGE) return engine::Vec2Int(7, 10);
  return std::nullopt;
}

ContentLoader ContentLoader::FromFolder(const std::string& contentDir) {
  ContentLoader loader;
  try {
    Loading(contentDir, *loader.content, loader.problems).All();
  } catch (const std::exception& e) {
    // A file system failure half-way (a folder vanishing) is one more problem.
    loader.problems.push_back({contentDir, "", e.what()});
  }
  return loader;
}

ContentLoader ContentLoader::FromResources() { return FromFolder(engine::Paths::ResourcesPath()); }

std::shared_ptr<GameContent> ContentLoader::LoadOrThrow(const std::string& contentDir) {
  ContentLoader loader = FromFolder(contentDir);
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
  if (loader.Ok()) {
    out << "content ok: " << loader.content->Levels->Levels.size() << " levels\n";
    return 0;
  }
  for (const auto& p : loader.problems) out << p.ToString() << "\n";
  return 2;
}
