// The game's editor templates, found by the names the console settings list.
#include <map>

#include "devconsole/EditorTemplate.h"
#include "devconsole/Types/BoolType.h"
#include "devconsole/Types/FloatType.h"
#include "devconsole/Types/IntType.h"
#include "devconsole/Types/StringType.h"
#include "devconsole/Types/Vector2IntType.h"
#include "devconsole/Types/Vector2Type.h"
#include "devconsole/Types/Vector3IntType.h"
#include "devconsole/Types/Vector3Type.h"

namespace KIVExtensions::ConfigGUI {

namespace {
// Built on first use, so Register can be called from another file's static initialiser without
// depending on initialisation order. Find, Register and Unregister all work on this one map.
std::map<std::string, EditorTemplate>& Catalogue() {
  using namespace Types;
  static std::map<std::string, EditorTemplate> catalogue = [] {
    std::map<std::string, EditorTemplate> all;
    // Uses one name as both the map key and the template's Name, so the two cannot differ for the
    // built-in entries.
    auto add = [&all](const char* name, TunableKind kind,
                      GUIInputConfig* (*build)(engine::Transform&)) {
      all[name] = EditorTemplate{name, kind, build};
    };
    add("BoolType", TunableKind::Bool, &BoolType::Build);
    add("FloatType", TunableKind::Float, &FloatType::Build);
    add("IntType", TunableKind::Int, &IntType::Build);
    add("StringType", TunableKind::String, &StringType::Build);
    add("Vector2Type", TunableKind::Vector2, &Vector2Type::Build);
    add("Vector2IntType", TunableKind::Vector2Int, &Vector2IntType::Build);
    add("Vector3Type", TunableKind::Vector3, &Vector3Type::Build);
    add("Vector3IntType", TunableKind::Vector3Int, &Vector3IntType::Build);
    return all;
  }();
  return catalogue;
}
}  // namespace

// Null for an unknown name. The pointer leads into the map and survives other insertions, but ends
// when its own name is unregistered.
const EditorTemplate* EditorTemplate::Find(const std::string& name) {
  auto found = Catalogue().find(name);
  return found == Catalogue().end() ? nullptr : &found->second;
}

// A name already present is overwritten in place, built-in ones included, so a pointer found
// earlier then shows the new template.
void EditorTemplate::Register(EditorTemplate editorTemplate) {
  std::string name = editorTemplate.Name;
  Catalogue()[name] = std::move(editorTemplate);
}

// An unknown name is ignored. A removed built-in stays away until it is registered again, because
// the initial list is filled only once.
void EditorTemplate::Unregister(const std::string& name) { Catalogue().erase(name); }

}  // namespace KIVExtensions::ConfigGUI
