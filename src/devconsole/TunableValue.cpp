/*
 * Maps the kinds to their display names, their zero values and the variant's alternatives. Zero
 * and Kind agree with each other: the kind of Zero(k) is k for each listed kind, with Other
 * standing for the empty value. A new kind needs a case in all three switches.
 */
#include "devconsole/TunableValue.h"

namespace KIVExtensions::ConfigGUI {

const char* TunableKindName(TunableKind kind) {
  switch (kind) {
    case TunableKind::Bool:
      return "Boolean";
    case TunableKind::Float:
      return "Single";
    case TunableKind::Int:
      return "Int32";
    case TunableKind::String:
      return "String";
    case TunableKind::Vector2:
      return "Vector2";
    case TunableKind::Vector2Int:
      return "Vector2Int";
    case TunableKind::Vector3:
      return "Vector3";
    case TunableKind::Vector3Int:
      return "Vector3Int";
    case TunableKind::Other:
      break;
  }
  return "Object";
}

TunableValue TunableValue::Zero(TunableKind kind) {
  switch (kind) {
    case TunableKind::Bool:
      return TunableValue(false);
    case TunableKind::Float:
      return TunableValue(0.0f);
    case TunableKind::Int:
      return TunableValue(int32_t{0});
    // An empty string is still a value: HasValue is true for it, unlike the result for Other.
    case TunableKind::String:
      return TunableValue(std::string());
    case TunableKind::Vector2:
      return TunableValue(engine::Vec2(0.0f));
    case TunableKind::Vector2Int:
      return TunableValue(engine::Vec2Int(0));
    case TunableKind::Vector3:
      return TunableValue(engine::Vec3(0.0f));
    case TunableKind::Vector3Int:
      return TunableValue(engine::Vec3Int(0));
    case TunableKind::Other:
      break;
  }
  return TunableValue();
}

TunableKind TunableValue::Kind() const {
  // The numbers are positions in Storage, so reordering its alternatives or inserting one in the
  // middle would silently report wrong kinds. Index 0, the empty state, falls to the default.
  switch (value_.index()) {
    case 1:
      return TunableKind::Bool;
    case 2:
      return TunableKind::Float;
    case 3:
      return TunableKind::Int;
    case 4:
      return TunableKind::String;
    case 5:
      return TunableKind::Vector2;
    case 6:
      return TunableKind::Vector2Int;
    case 7:
      return TunableKind::Vector3;
    case 8:
      return TunableKind::Vector3Int;
    default:
      return TunableKind::Other;
  }
}

}  // namespace KIVExtensions::ConfigGUI
