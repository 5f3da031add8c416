#pragma once
// One value of one of the eight kinds the console can edit (bool, float, int,
// string, and the float and integer 2D and 3D vectors), or no value. Kinds are
// compared exactly: nothing in the console converts one kind into another.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/scene/Transform.h"

namespace KIVExtensions::ConfigGUI {

// The kind of a tunable field. Other stands for any type the console has no
// editor for; such a field stops discovery with an error.
enum class TunableKind {
  Bool,
  Float,
  Int,
  String,
  Vector2,
  Vector2Int,
  Vector3,
  Vector3Int,
  Other
};

// The kind's type name as the console's messages show it.
const char* TunableKindName(TunableKind kind);

class TunableValue {
 public:
  using Storage = std::variant<std::monostate, bool, float, int32_t, std::string, engine::Vec2,
                               engine::Vec2Int, engine::Vec3, engine::Vec3Int>;

  TunableValue() = default;
  TunableValue(bool v) : value_(v) {}
  TunableValue(float v) : value_(v) {}
  TunableValue(int32_t v) : value_(v) {}
  TunableValue(std::string v) : value_(std::move(v)) {}
  TunableValue(const char* v) : value_(std::string(v)) {}
  TunableValue(engine::Vec2 v) : value_(v) {}
  TunableValue(engine::Vec2Int v) : value_(v) {}
  TunableValue(engine::Vec3 v) : value_(v) {}
  TunableValue(engine::Vec3Int v) : value_(v) {}

  // The kind's zero value: false, 0, 0.0, the empty string, the zero vector.
  static TunableValue Zero(TunableKind kind);

  bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }
  // Other when there is no value.
  TunableKind Kind() const;

  template <class T>
  bool Holds() const {
    return std::holds_alternative<T>(value_);
  }
  // The value as T; std::bad_variant_access when it is of another kind.
  template <class T>
  const T& Get() const {
    return std::get<T>(value_);
  }

  // Same kind and equal content: exact for numbers and each vector component,
  // ordinal for strings (so 0.0 == -0.0 and NaN differs from itself, as floats do).
  bool operator==(const TunableValue& other) const { return value_ == other.value_; }

 private:
  Storage value_;
};

}  // namespace KIVExtensions::ConfigGUI
