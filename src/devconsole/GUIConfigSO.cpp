/*
 * Turns the console's JSON settings into a struct, and the template names in it into template
 * pointers. Load reads the file and passes its text to FromJson, which throws at the first
 * malformed part; Load catches that, logs it and falls back to defaults. Names are resolved only
 * when ExtensionTemplates is called, so an unknown name shows up there and not during parsing.
 */
#include "devconsole/GUIConfigSO.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace KIVExtensions::ConfigGUI {

GUIConfigSO GUIConfigSO::FromJson(const std::string& text, const std::string& where) {
  using Json = nlohmann::json;
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    // Puts the file name in front of the parser's message, because Load logs nothing but this
    // text.
    throw std::runtime_error(where + ": not JSON (" + e.what() + ")");
  }
  if (!json.is_object()) throw std::runtime_error(where + ": not a JSON object");
  GUIConfigSO settings;
  // An absent member keeps its default, but one of the wrong type, null included, rejects the
  // whole file: {} is accepted, "MainScene": 5 is not.
  if (auto v = json.find("SerializeChangesAfterBuild"); v != json.end()) {
    if (!v->is_boolean())
      throw std::runtime_error(where + ": SerializeChangesAfterBuild is not true or false");
    settings.SerializeChangesAfterBuild = v->get<bool>();
  }
  if (auto v = json.find("MainScene"); v != json.end()) {
    if (!v->is_string()) throw std::runtime_error(where + ": MainScene is not a string");
    settings.MainScene = v->get<std::string>();
  }
  if (auto v = json.find("ExtensionTypes"); v != json.end()) {
    if (!v->is_array()) throw std::runtime_error(where + ": ExtensionTypes is not a list");
    for (size_t i = 0; i < v->size(); ++i) {
      // The index counts from zero, so ["A", 3] is reported as ExtensionTypes[1].
      if (!(*v)[i].is_string())
        throw std::runtime_error(where + ": ExtensionTypes[" + std::to_string(i) +
                                 "] is not a template name");
      settings.ExtensionTypes.push_back((*v)[i].get<std::string>());
    }
  }
  return settings;
}

GUIConfigSO GUIConfigSO::Load() {
  const std::string file = engine::Paths::Join(engine::Paths::ResourcesPath(),
                                               std::string(SETTING_RESOURCES_PATH) + ".json");
  try {
    return FromJson(engine::Files::ReadAllText(file), file);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Console settings: ") + e.what());
  }
  // A fresh object, so nothing parsed before the failure leaks into the result.
  return GUIConfigSO();
}

std::vector<const EditorTemplate*> GUIConfigSO::ExtensionTemplates() const {
  std::vector<const EditorTemplate*> templates;
  // The order matters: FindVariables takes the first template that fits a field's kind.
  for (const std::string& name : ExtensionTypes) {
    if (const EditorTemplate* found = EditorTemplate::Find(name)) {
      templates.push_back(found);
    } else {
      engine::Log::Error("Console settings: no editor template named \"" + name + "\"");
    }
  }
  return templates;
}

}  // namespace KIVExtensions::ConfigGUI
