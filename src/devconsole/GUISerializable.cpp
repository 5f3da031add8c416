#include "devconsole/GUISerializable.h"

#include <map>

#include "core/Configuration.h"
#include "devconsole/GameTunables.h"

namespace KIVExtensions::ConfigGUI {

namespace {
// Filled by the tables; a function's static so that tables kept in statics
// (the tests' types) find it made whatever the order of initialisation.
std::map<std::string, GUISerializable::Members>& Tables() {
  static std::map<std::string, GUISerializable::Members> tables;
  return tables;
}

// The game's tables are declared here, once, before the first look-up (a
// static in their own source would be left out of programs that use nothing
// else of it).
void DeclareGameTables() {
  static const bool declared = GameTunables::Declare();
  (void)declared;
}
}  // namespace

void GUISerializable::Register(const std::string& className, Members members) {
  Tables()[className] = std::move(members);
}

std::vector<TunableField> GUISerializable::FieldsOf(const std::string& className) {
  DeclareGameTables();
  std::vector<TunableField> fields;
  // Own fields first, then each base's; a loop in the bases ends the walk.
  std::string current = className;
  for (int depth = 0; !current.empty() && depth < 16; ++depth) {
    auto found = Tables().find(current);
    if (found == Tables().end()) break;
    fields.insert(fields.end(), found->second.fields.begin(), found->second.fields.end());
    current = found->second.base;
  }
  return fields;
}

std::vector<TunableMethod> GUISerializable::MethodsOf(const std::string& className) {
  DeclareGameTables();
  std::vector<TunableMethod> methods;
  std::string current = className;
  for (int depth = 0; !current.empty() && depth < 16; ++depth) {
    auto found = Tables().find(current);
    if (found == Tables().end()) break;
    methods.insert(methods.end(), found->second.methods.begin(), found->second.methods.end());
    current = found->second.base;
  }
  return methods;
}

std::vector<TunableField> GUISerializable::FieldsOf(const Configuration& asset) {
  return FieldsOf(asset.ClassName());
}

std::vector<TunableMethod> GUISerializable::MethodsOf(const Configuration& asset) {
  return MethodsOf(asset.ClassName());
}

}  // namespace KIVExtensions::ConfigGUI
