#pragma once
// The registry of tunable members: C++ cannot list a class's fields, so each
// configuration asset type declares its marked fields and methods in one small
// table beside the type, in declaration order, one line each:
//
//   bool GameplayConfiguration::DeclareTunables() {
//     return GUISerializableTable<GameplayConfiguration>()
//       .Field("SpawnInterval", &GameplayConfiguration::SpawnInterval, NonNegative())
//       .Field("InputLayerMask", &GameplayConfiguration::InputLayerMask, VariableType::Conflict)
//       .Method("ClearAllGameFiles", &GameplayConfiguration::ClearAllGameFiles)
//       .Register();
//   }
//
// (GUISerializable calls the game's DeclareTunables before its first look-up.)
// A type derived from another configuration type names its base with
// Inherits(); its own members come first, then the inherited ones.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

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

// Value checks for the tables: which stored or typed values a field can take.
// At least `min`; a float must also be a finite number.
template <class T>
auto AtLeast(T min) {
  return [min](const auto&, const T& v) {
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(v)) return false;
    return v >= min;
  };
}
// A duration or an interval: finite and not negative.
inline auto NonNegative() { return AtLeast(0.0f); }
// Every component finite.
inline auto FiniteVector() {
  return [](const auto&, const auto& v) {
    for (int i = 0; i < v.length(); ++i)
      if (!std::isfinite(v[i])) return false;
    return true;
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
    return Field(name, member, variableType, [](const C&, const T&) { return true; });
  }
  template <class T, class Accept>
  GUISerializableTable& Field(const char* name, T C::*member, Accept accept) {
    return Field(name, member, VariableType::Normal, std::move(accept));
  }
  template <class T, class Accept>
  GUISerializableTable& Field(const char* name, T C::*member, VariableType variableType,
                              Accept accept) {
    TunableField field;
    field.Name = name;
    field.Kind = KindOf<T>();
    field.TypeName = TypeNameOf<T>();
    field.ConflictingVariable = variableType;
    if constexpr (KindOf<T>() != TunableKind::Other) {
      field.reader = [member](const Configuration& asset) {
        return TunableValue(static_cast<const C&>(asset).*member);
      };
      field.writer = [member, accept](Configuration& asset, const TunableValue& value) {
        C& typed = static_cast<C&>(asset);
        const T& v = value.Get<T>();
        if (!accept(static_cast<const C&>(typed), v)) return false;
        typed.*member = v;
        return true;
      };
    }
    members_.fields.push_back(std::move(field));
    return *this;
  }

  template <class... Args>
  GUISerializableTable& Method(const char* name, void (C::*method)(Args...)) {
    TunableMethod entry;
    entry.Name = name;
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
