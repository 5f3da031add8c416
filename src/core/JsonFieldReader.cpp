/*
 * Reads typed values out of JSON content and collects what is wrong with them. Parse loads the
 * file; the typed readers then fetch a key through Member, check its kind, check numbers against
 * ContentRanges, and write to the caller's variable only on success. A mistake goes through
 * Problem into the problem list with the file and field path, and false or null goes back, so the
 * caller can read on and gather several problems in one pass.
 */
#include "core/JsonFieldReader.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "core/content/ContentRanges.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace {

const char* KindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::boolean:
      return "true/false";
    case nlohmann::json::value_t::number_float:
      return "a decimal number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    default:
      return "something else";
  }
}

// nlohmann's messages start with an "[json.exception…]" tag no designer needs.
std::string WithoutTag(const std::string& what) {
  // "[json.exception.parse_error.101] parse error" becomes "parse error"; a text without the
  // closing "] " stays whole.
  if (!what.empty() && what[0] == '[') {
    auto close = what.find("] ");
    if (close != std::string::npos) return what.substr(close + 2);
  }
  return what;
}

}  // namespace

std::optional<JsonFieldReader::Json> JsonFieldReader::Parse(const std::string& dir,
                                                            const std::string& wantedBy) {
  std::string path = engine::Paths::Join(dir, file);
  try {
    return Json::parse(engine::Files::ReadAllText(path, ContentRanges::MAX_FILE_BYTES));
  } catch (const engine::FileError& e) {
    // A file that does not exist gets its own wording, with the place that names it if wantedBy is
    // given; other read errors keep their own text.
    if (e.Code() == ENOENT)
      Problem("",
              wantedBy.empty() ? "file not found" : "file not found (named by " + wantedBy + ")");
    else
      Problem("", e.what());
  } catch (const Json::exception& e) {
    // A parse error, or a number no type can hold (out_of_range) while parsing.
    Problem("", "malformed JSON: " + WithoutTag(e.what()));
  } catch (const std::bad_alloc&) {
    Problem("", "malformed JSON: too large to read");
  }
  return std::nullopt;
}

void JsonFieldReader::Problem(const std::string& field, const std::string& message) {
  problems->push_back(ContentProblem{file, field, message});
}

// "Grid" and "x" give "Grid.x"; an empty prefix gives just "x".
std::string JsonFieldReader::Field(const std::string& prefix, const std::string& key) {
  return prefix.empty() ? key : prefix + "." + key;
}

// The index counts from 0: "Levels" and 2 give "Levels[2]", the third item.
std::string JsonFieldReader::Item(const std::string& prefix, size_t index) {
  return prefix + "[" + std::to_string(index) + "]";
}

// A missing optional key gives null without a problem. A key present with the value null is
// returned, so the reader's kind check reports it. The pointer leads into the caller's document
// and must not outlive it.
const JsonFieldReader::Json* JsonFieldReader::Member(const Json& object, const std::string& prefix,
                                                     const char* key, bool required) {
  if (!object.is_object()) return nullptr;  // the caller reported the object itself
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) Problem(Field(prefix, key), "missing");
    return nullptr;
  }
  return &*it;
}

// False means that out was not written, so its default stays; it does not tell a missing optional
// key from a wrong kind.
bool JsonFieldReader::Bool(const Json& object, const std::string& prefix, const char* key,
                           bool& out, bool required) {
  const Json* v = Member(object, prefix, key, required);
  if (!v) return false;
  if (!v->is_boolean()) {
    Problem(Field(prefix, key), std::string("expected true or false, found ") + KindName(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonFieldReader::IntValue(const Json& v, const std::string& field, int32_t& out) {
  // A decimal such as 1.0 is refused, even though its value is whole.
  if (!v.is_number_integer()) {
    Problem(field, std::string("expected an integer, found ") + KindName(v));
    return false;
  }
  // Tested on the unsigned value, because a huge one would wrap in int64_t: 18446744073709551615
  // would become -1 and pass the range check below.
  bool tooBig =
      v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max());
  int64_t n = v.get<int64_t>();
  if (tooBig || n < std::numeric_limits<int32_t>::min() ||
      n > std::numeric_limits<int32_t>::max()) {
    Problem(field, "integer out of range");
    return false;
  }
  out = static_cast<int32_t>(n);
  return true;
}

bool JsonFieldReader::FloatValue(const Json& v, const std::string& field, float& out) {
  if (!v.is_number()) {
    Problem(field, std::string("expected a number, found ") + KindName(v));
    return false;
  }
  double wide = v.get<double>();
  // Checked as a double, because casting a value beyond float's range is undefined; 1e39 is
  // refused here.
  if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
    Problem(field, "number out of range");
    return false;
  }
  out = static_cast<float>(wide);
  return true;
}

bool JsonFieldReader::InRange(const std::string& field, double value) {
  // The limits are looked up by kind and full field path; a field with no entry is unlimited.
  const ContentRange* range = ContentRanges::Find(kind, field);
  if (!range) return true;
  if (auto problem = range->Problem(value)) {
    Problem(field, *problem);
    return false;
  }
  return true;
}

bool JsonFieldReader::StringValue(const Json& v, const std::string& field, std::string& out) {
  if (!v.is_string()) {
    Problem(field, std::string("expected a text, found ") + KindName(v));
    return false;
  }
  out = v.get<std::string>();
  return true;
}

bool JsonFieldReader::IsObject(const Json& v, const std::string& field) {
  if (v.is_object()) return true;
  Problem(field, std::string("expected an object, found ") + KindName(v));
  return false;
}

bool JsonFieldReader::Int(const Json& object, const std::string& prefix, const char* key,
                          int32_t& out, bool required) {
  const Json* v = Member(object, prefix, key, required);
  int32_t value = 0;
  // The value is read into a local and the tests stop at the first failure, so out stays untouched
  // and one key yields at most one problem.
  if (!v || !IntValue(*v, Field(prefix, key), value) || !InRange(Field(prefix, key), value))
    return false;
  out = value;
  return true;
}

bool JsonFieldReader::Float(const Json& object, const std::string& prefix, const char* key,
                            float& out, bool required) {
  const Json* v = Member(object, prefix, key, required);
  float value = 0;
  if (!v || !FloatValue(*v, Field(prefix, key), value) || !InRange(Field(prefix, key), value))
    return false;
  out = value;
  return true;
}

bool JsonFieldReader::String(const Json& object, const std::string& prefix, const char* key,
                             std::string& out, bool required) {
  const Json* v = Member(object, prefix, key, required);
  // Text has no range check, so an empty text counts as read.
  return v && StringValue(*v, Field(prefix, key), out);
}

bool JsonFieldReader::Vec2Int(const Json& object, const std::string& prefix, const char* key,
                              engine::Vec2Int& out, bool required) {
  const Json* v = Object(object, prefix, key, required);
  if (!v) return false;
  std::string field = Field(prefix, key);
  engine::Vec2Int value{0, 0};
  bool ok = Int(*v, field, "x", value.x);
  // ok stands last so that y is read even when x failed: two bad components give two problems. out
  // is set as a whole or not at all.
  ok = Int(*v, field, "y", value.y) && ok;
  if (ok) out = value;
  return ok;
}

bool JsonFieldReader::Vec3(const Json& object, const std::string& prefix, const char* key,
                           engine::Vec3& out, bool required) {
  const Json* v = Object(object, prefix, key, required);
  if (!v) return false;
  std::string field = Field(prefix, key);
  engine::Vec3 value{0, 0, 0};
  // Each component has its own path, such as "Offset.z", and so its own possible limit. A missing
  // one fails the whole vector.
  bool ok = Float(*v, field, "x", value.x);
  ok = Float(*v, field, "y", value.y) && ok;
  ok = Float(*v, field, "z", value.z) && ok;
  if (ok) out = value;
  return ok;
}

const JsonFieldReader::Json* JsonFieldReader::Array(const Json& object, const std::string& prefix,
                                                    const char* key, bool required) {
  const Json* v = Member(object, prefix, key, required);
  if (!v) return nullptr;
  // Only the kind is checked here: an empty list passes, and the items are left to the caller.
  if (!v->is_array()) {
    Problem(Field(prefix, key), std::string("expected a list, found ") + KindName(*v));
    return nullptr;
  }
  return v;
}

const JsonFieldReader::Json* JsonFieldReader::Object(const Json& object, const std::string& prefix,
                                                     const char* key, bool required) {
  const Json* v = Member(object, prefix, key, required);
  if (!v) return nullptr;
  // IsObject reports a wrong kind itself, so the caller only has to test for null.
  return IsObject(*v, Field(prefix, key)) ? v : nullptr;
}
