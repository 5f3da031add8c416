#pragma once
// The registry of tunable members: C++ cannot list a class's fields, so the
// marked fields and methods of each configuration asset type are declared in
// one small table (devconsole/GameTunables.cpp), in declaration order, one
// line each:
//
//   bool DeclareGameplay() {
//     return GUISerializableTable<GameplayConfiguration>()
//       .Field("SpawnInterval", &GameplayConfiguration::SpawnInterval)
//       .Field("InputLayerMask", &GameplayConfiguration::InputLayerMask, VariableType::Conflict)
//       .Method("ExportProgress", &GameplayConfiguration::ExportProgress)
//       .DestructiveMethod("ClearAllGameFiles", &GameplayConfiguration::ClearAllGameFiles,
//                          "Delete the progress and settings? Tap again")
//       .Register();
//   }
//
// (GUISerializable declares the game's tables before its first look-up.)
// A type derived from another configuration type names its base with
// Inherits(); its own members come first, then the inherited ones.
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/content/ContentRanges.h"
#include "devconsole/TunableField.h"
#include "devconsole/TunableMethod.h"

class Configuration;

namespace KIVExtensions::ConfigGUI {

class GUISerializable {
 public:
  struct Members {
    std::string base;  // class name of the base configuration type, or empty
    std::vector<TunableField> fields;
    std::vector<TunableMethod> methods;
  };

  static void Register(const std::string& className, Members members);
  // The marked fields of the asset's type: its own, then its bases'.
  static std::vector<TunableField> FieldsOf(const Configuration& asset);
  static std::vector<TunableMethod> MethodsOf(const Configuration& asset);
  static std::vector<TunableField> FieldsOf(const std::string& className);
  static std::vector<TunableMethod> MethodsOf(const std::string& className);
};

// The kind a member type has in the console.
template <class T>
constexpr TunableKind KindOf() {
  if constexpr (std::is_same_v<T, bool>)
    return TunableKind::Bool;
  else if constexpr (std::is_same_v<T, float>)
    return TunableKind::Float;
  else if constexpr (std::is_same_v<T, int32_t>)
    return TunableKind::Int;
  else if constexpr (std::is_same_v<T, std::string>)
    return TunableKind::String;
  else if constexpr (std::is_same_v<T, engine::Vec2>)
    return TunableKind::Vector2;
  else if constexpr (std::is_same_v<T, engine::Vec2Int>)
    return TunableKind::Vector2Int;
  else if constexpr (std::is_same_v<T, engine::Vec3>)
    return TunableKind::Vector3;
  else if constexpr (std::is_same_v<T, engine::Vec3Int>)
    return TunableKind::Vector3Int;
  else
    return TunableKind::Other;
}

template <class T>
std::string TypeNameOf() {
  if constexpr (KindOf<T>() != TunableKind::Other)
    return TunableKindName(KindOf<T>());
  else if constexpr (std::is_same_v<T, double>)
    return "Double";
  else if constexpr (std::is_same_v<T, int64_t>)
    return "Int64";
  else
    return typeid(T).name();
}

// The bounds of a tunable number are the content checker's (ContentRanges,
// under the asset's class name and the field's name, "CameraOffset.x" for a
// vector's component): one table, so the console can never store what the
// content would refuse. Every float must be a finite number as well.
template <class T>
std::optional<std::string> ContentBoundsProblem(const char* className, const std::string& field,
                                                const T& value) {
  auto number = [className](const std::string& path, double v) -> std::optional<std::string> {
    if (!std::isfinite(v)) return path + " must be a finite number";
    if (const ContentRange* range = ContentRanges::Find(className, path))
      if (auto problem = range->Problem(v)) return path + " " + *problem;
    return std::nullopt;
  };
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    return number(field, static_cast<double>(value));
  } else if constexpr (KindOf<T>() == TunableKind::Vector2 ||
                       KindOf<T>() == TunableKind::Vector2Int ||
                       KindOf<T>() == TunableKind::Vector3 ||
                       KindOf<T>() == TunableKind::Vector3Int) {
    static const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < value.length(); ++i)
      if (auto problem = number(field + "." + axes[i], static_cast<double>(value[i])))
        return problem;
    return std::nullopt;
  } else {
    return std::nullopt;
  }
}

// A rule of a table's own, for a field the content checker has no bound for
// or one that depends on other fields: what is wrong with the value, or nothing.
// Not negative and a finite number (for the tests' own types).
inline auto NonNegative() {
  return [](const auto&, const float& v) -> std::optional<std::string> {
    if (!(v >= 0)) return "must not be negative";
    return std::nullopt;
  };
}

template <class C>
class GUISerializableTable {
 public:
  GUISerializableTable& Inherits(const char* baseClassName) {
    members_.base = baseClassName;
    return *this;
  }

  template <class T>
  GUISerializableTable& Field(const char* name, T C::*member,
                              VariableType variableType = VariableType::Normal) {
    return Field(name, member, variableType,
                 [](const C&, const T&) -> std::optional<std::string> { return std::nullopt; });
  }
  template <class T, class Rule>
  GUISerializableTable& Field(const char* name, T C::*member, Rule rule) {
    return Field(name, member, VariableType::Normal, std::move(rule));
  }
  // `rule(asset, value)` adds a check of the table's own to the content's bounds.
  template <class T, class Rule>
  GUISerializableTable& Field(const char* name, T C::*member, VariableType variableType,
                              Rule rule) {
    TunableField field;
    field.Name = name;
    field.Kind = KindOf<T>();
    field.TypeName = TypeNameOf<T>();
    field.ConflictingVariable = variableType;
    if constexpr (KindOf<T>() != TunableKind::Other) {
      field.reader = [member](const Configuration& asset) {
        return TunableValue(static_cast<const C&>(asset).*member);
      };
      field.refusal = [name = std::string(name), rule](
                          const Configuration& asset,
                          const TunableValue& value) -> std::optional<std::string> {
        const T& v = value.Get<T>();
        if (auto problem = ContentBoundsProblem(C::CLASS_NAME, name, v)) return problem;
        return rule(static_cast<const C&>(asset), v);
      };
      field.writer = [member](Configuration& asset, const TunableValue& value) {
        static_cast<C&>(asset).*member = value.Get<T>();
      };
    }
    members_.fields.push_back(std::move(field));
    return *this;
  }

  // A method that destroys data: its button asks `question` before it runs.
  template <class... Args>
  GUISerializableTable& DestructiveMethod(const char* name, void (C::*method)(Args...),
                                          const char* question) {
    Method(name, method);
    members_.methods.back().Confirm = question;
    return *this;
  }
  // `reads`: the fields the method takes as its input (see TunableMethod).
  template <class... Args>
  GUISerializableTable& Method(const char* name, void (C::*method)(Args...),
                               std::vector<std::string> reads = {}) {
    TunableMethod entry;
    entry.Name = name;
    entry.Reads = std::move(reads);
    entry.ParameterCount = static_cast<int>(sizeof...(Args));
    if constexpr (sizeof...(Args) == 0)
      entry.invoker = [method](Configuration& asset) { (static_cast<C&>(asset).*method)(); };
    members_.methods.push_back(std::move(entry));
    return *this;
  }

  // Adds the table to the registry; the result initialises a static.
  bool Register() {
    GUISerializable::Register(C::CLASS_NAME, std::move(members_));
    return true;
  }

 private:
  GUISerializable::Members members_;
};

}  // namespace KIVExtensions::ConfigGUI
