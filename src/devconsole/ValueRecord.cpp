/*
 * Turns tunable values into JSON records and back. ToJson builds the text by hand, so that floats
 * keep their short form, and leaves only string escaping to the JSON library. Parse goes the other
 * way: it checks the text, the outer object and then the value against the requested kind, and
 * each failure it detects ends in Fail as a RecordError. The record does not name its kind, so the
 * caller must ask for the right one.
 */
#include "devconsole/ValueRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace KIVExtensions::ConfigGUI {

namespace {

using Json = nlohmann::json;

std::string IntJson(int32_t v) { return std::to_string(v); }

// Returns the text already quoted and escaped, ready to be placed in a record.
std::string StringJson(const std::string& s) {
  // Bytes that are not UTF-8 become U+FFFD rather than failing the save.
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw RecordError(where + ": " + what);
}

float ReadFloat(const Json& j, const std::string& where, const char* member) {
  if (!j.is_number()) Fail(where, std::string(member) + " is not a number");
  const double d = j.get<double>();
  const float f = static_cast<float>(d);
  // The check follows the narrowing because a number such as 1e39 is finite as a double but too
  // large for a float.
  if (!std::isfinite(f)) Fail(where, std::string(member) + " is outside the float range");
  return f;
}

int32_t ReadInt(const Json& j, const std::string& where, const char* member) {
  // Judges how the number is written: 3 passes, but 3.0 is stored as floating point and is
  // refused.
  if (!j.is_number_integer()) Fail(where, std::string(member) + " is not an integer");
  // The parser stores non-negative integers as unsigned. Read as int64_t, 18446744073709551615
  // would turn into -1 and pass the range check, so it is compared unsigned.
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      Fail(where, std::string(member) + " is outside the 32-bit range");
    return static_cast<int32_t>(u);
  }
  // Negative numbers arrive here; -2147483648 is the lowest accepted.
  const auto v = j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    Fail(where, std::string(member) + " is outside the 32-bit range");
  return static_cast<int32_t>(v);
}

const Json& Component(const Json& v, const char* axis, const std::string& where) {
  if (!v.is_object()) Fail(where, "\"value\" is not a vector object");
  auto found = v.find(axis);
  // Static because the function returns a reference, which must stay valid after the call. An
  // integer 0 satisfies both ReadFloat and ReadInt.
  static const Json zero = 0;
  return found == v.end() ? zero : *found;  // a missing component is zero
}

}  // namespace

std::string ValueRecord::FloatJson(float value) {
  char buffer[32] = "0";
  // Tries ever more digits until the text reads back equal. 1.5 gives "2" with one digit, which
  // differs, then "1.5" with two, which matches. Nine digits are enough for any finite 32-bit
  // float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::string text = buffer;
  // 3 comes out as "3" and becomes "3.0", while 100 comes out as "1e+02" and already has its
  // exponent.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

std::string ValueRecord::ToJson(const TunableValue& value) {
  std::string body;
  switch (value.Kind()) {
    case TunableKind::Bool:
      body = value.Get<bool>() ? "true" : "false";
      break;
    case TunableKind::Float:
      body = FloatJson(value.Get<float>());
      break;
    case TunableKind::Int:
      body = IntJson(value.Get<int32_t>());
      break;
    case TunableKind::String:
      body = StringJson(value.Get<std::string>());
      break;
    case TunableKind::Vector2: {
      const auto& v = value.Get<engine::Vec2>();
      body = "{\"x\":" + FloatJson(v.x) + ",\"y\":" + FloatJson(v.y) + "}";
      break;
    }
    case TunableKind::Vector2Int: {
      const auto& v = value.Get<engine::Vec2Int>();
      body = "{\"x\":" + IntJson(v.x) + ",\"y\":" + IntJson(v.y) + "}";
      break;
    }
    case TunableKind::Vector3: {
      const auto& v = value.Get<engine::Vec3>();
      body = "{\"x\":" + FloatJson(v.x) + ",\"y\":" + FloatJson(v.y) + ",\"z\":" + FloatJson(v.z) +
             "}";
      break;
    }
    case TunableKind::Vector3Int: {
      const auto& v = value.Get<engine::Vec3Int>();
      body = "{\"x\":" + IntJson(v.x) + ",\"y\":" + IntJson(v.y) + ",\"z\":" + IntJson(v.z) + "}";
      break;
    }
    case TunableKind::Other:
      // Returns directly, so the wrapper below adds no "value" member.
      return "{}";
  }
  return "{\"value\":" + body + "}";
}

TunableValue ValueRecord::Parse(TunableKind kind, const std::string& text,
                                const std::string& where) {
  Json record;
  // Library exceptions are turned into RecordError, so callers have one type to catch and the
  // message names `where`.
  try {
    record = Json::parse(text);
  } catch (const Json::exception& e) {
    Fail(where, std::string("not JSON (") + e.what() + ")");
  }
  if (!record.is_object()) Fail(where, "not a JSON object");
  auto found = record.find("value");
  // A record without a value holds the kind's zero, and no string at all.
  if (found == record.end())
    return kind == TunableKind::String ? TunableValue() : TunableValue::Zero(kind);
  const Json& v = *found;
  switch (kind) {
    case TunableKind::Bool:
      if (!v.is_boolean()) Fail(where, "\"value\" is not true or false");
      return TunableValue(v.get<bool>());
    case TunableKind::Float:
      return TunableValue(ReadFloat(v, where, "\"value\""));
    case TunableKind::Int:
      return TunableValue(ReadInt(v, where, "\"value\""));
    case TunableKind::String:
      // An explicit null counts as no string, just like a missing "value"; an empty string is
      // still a value.
      if (v.is_null()) return TunableValue();
      if (!v.is_string()) Fail(where, "\"value\" is not a string");
      return TunableValue(v.get<std::string>());
    case TunableKind::Vector2:
      // With {"x":1.5} the missing y reads as 0, giving (1.5, 0). A component that is present but
      // of the wrong type still fails.
      return TunableValue(engine::Vec2(ReadFloat(Component(v, "x", where), where, "\"x\""),
                                       ReadFloat(Component(v, "y", where), where, "\"y\"")));
    case TunableKind::Vector2Int:
      return TunableValue(engine::Vec2Int(ReadInt(Component(v, "x", where), where, "\"x\""),
                                          ReadInt(Component(v, "y", where), where, "\"y\"")));
    case TunableKind::Vector3:
      return TunableValue(engine::Vec3(ReadFloat(Component(v, "x", where), where, "\"x\""),
                                       ReadFloat(Component(v, "y", where), where, "\"y\""),
                                       ReadFloat(Component(v, "z", where), where, "\"z\"")));
    case TunableKind::Vector3Int:
      return TunableValue(engine::Vec3Int(ReadInt(Component(v, "x", where), where, "\"x\""),
                                          ReadInt(Component(v, "y", where), where, "\"y\""),
                                          ReadInt(Component(v, "z", where), where, "\"z\"")));
    case TunableKind::Other:
      break;
  }
  // Reached for kind Other when the record has a "value". Fail does not return, so no result is
  // needed here.
  Fail(where, "no record of this kind");
}

}  // namespace KIVExtensions::ConfigGUI
