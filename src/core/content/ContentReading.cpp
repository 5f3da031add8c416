/*
 * Gives the configuration readers their common steps: opening a file, and turning names from JSON
 * into colour sets, materials, templates and colours. Lookups go against the content filled in so
 * far, so colour sets and materials have to be loaded before the files that refer to them. A
 * failed lookup yields nullptr or nullopt, and the reader carries on to find further problems in
 * the same pass.
 */
#include "core/content/ContentReading.h"

#include <algorithm>

#include "core/ContentLoader.h"
#include "types/TemplateNames.h"

namespace {

// A template name missing from this list is refused by IsTemplate, so a new template has to be
// added here as well as to TemplateNames.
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
      TemplateNames::NO_MOVES_NOTICE,
      TemplateNames::SETTINGS_POPUP,
      TemplateNames::PAUSE_POPUP,
  };
  return names;
}

}  // namespace

std::string ContentReading::ConfigFile(const char* className) {
  return std::string(Configuration::RESOURCES_FOLDER) + "/" + className + ".json";
}

std::optional<ContentReading::Json> ContentReading::Open(JsonFieldReader& reader,
                                                         const std::string& wantedBy) {
  auto json = reader.Parse(dir_, wantedBy);
  // A file can be valid JSON and still be a list or a bare number. Stopping here lets callers look
  // up fields by name without checking the top level again.
  if (json && !json->is_object()) {
    reader.Problem("", "expected a JSON object at the top");
    return std::nullopt;
  }
  return json;
}

// The returned pointer shares ownership with the ColorSets map, so levels naming the same set hold
// one object. A nullptr does not imply that this call recorded a problem: for a set marked by
// ColorSetBroken it stays silent.
std::shared_ptr<ColorSet> ContentReading::ColorSetNamed(JsonFieldReader& r,
                                                        const std::string& field,
                                                        const std::string& name) {
  auto it = content_.ColorSets.find(name);
  if (it != content_.ColorSets.end()) return it->second;
  // A set whose own file has problems was reported there already.
  if (brokenColorSets_.count(name)) return nullptr;
  r.Problem(field, "unknown colour set '" + name + "' (no usable " +
                       ContentLoader::COLOR_SETS_FOLDER + "/" + name + ".json)");
  return nullptr;
}

// Takes the raw JSON value because material names can be list items as well as fields; a value
// that is not a string ends in nullptr before any lookup.
engine::MaterialRef ContentReading::MaterialNamed(JsonFieldReader& r, const std::string& field,
                                                  const Json& value) {
  std::string name;
  if (!r.StringValue(value, field, name)) return nullptr;
  auto it = content_.Materials.find(name);
  if (it != content_.Materials.end()) return it->second;
  if (brokenMaterials_.count(name)) return nullptr;  // reported where it is defined
  r.Problem(field, "unknown material '" + name + "'");
  return nullptr;
}

bool ContentReading::IsTemplate(const std::string& name) {
  const auto& names = AllTemplates();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<MatColor> ContentReading::ParseColor(const std::string& name) {
  // Compares with the names MatColorName gives, so the spelling is defined in one place and must
  // match exactly. Only the enum values 0 to COLOR_COUNT - 1 are tried.
  for (int i = 0; i < COLOR_COUNT; ++i)
    if (name == MatColorName(static_cast<MatColor>(i))) return static_cast<MatColor>(i);
  return std::nullopt;
}

const ContentReading::Json* ContentReading::PerColour(JsonFieldReader& r, const Json& json,
                                                      const char* key) {
  const Json* list = r.Array(json, "", key);
  // A list of 4 records "expected 5 entries ..., found 4" and is still returned so its entries can
  // be checked. Callers must therefore go by the list's own size, not by COLOR_COUNT.
  if (list && list->size() != COLOR_COUNT) {
    r.Problem(key, "expected " + std::to_string(COLOR_COUNT) +
                       " entries (Blue, Green, Purple, Red, Yellow), found " +
                       std::to_string(list->size()));
  }
  return list;
}
