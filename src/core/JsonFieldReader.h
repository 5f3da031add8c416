#pragma once
// Reads typed fields out of one content file's JSON, recording a problem (file
// and field) for each field that is missing or of the wrong type instead of
// stopping. Field paths read like "Decorations.Rows[2][4]". Every number read
// by key is held to its bound in ContentRanges under the reader's `kind`.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/ContentProblem.h"
#include "platform/scene/Transform.h"

class JsonFieldReader {
 public:
  using Json = nlohmann::json;

  // `kind` names the file's entry in ContentRanges (its configuration class).
  JsonFieldReader(std::string file, std::vector<ContentProblem>& problems, std::string kind = "")
      : file(std::move(file)), kind(std::move(kind)), problems(&problems) {}

  // Reads and parses the reader's file under `dir`; records a missing file
  // (naming `wantedBy` when given), one that cannot be read or is too large,
  // or malformed JSON (a number too large for any type included) and returns
  // none. The file is never changed.
  std::optional<Json> Parse(const std::string& dir, const std::string& wantedBy = "");

  const std::string& File() const { return file; }
  void Problem(const std::string& field, const std::string& message);
  static std::string Field(const std::string& prefix, const std::string& key);
  static std::string Item(const std::string& prefix, size_t index);

  // Members of `object` (which must be a JSON object) at path prefix.key. A
  // missing required member is a problem; a missing optional one leaves `out`
  // alone. All return whether `out` was set.
  const Json* Member(const Json& object, const std::string& prefix, const char* key,
                     bool required = true);
  bool Bool(const Json& object, const std::string& prefix, const char* key, bool& out,
            bool required = true);
  bool Int(const Json& object, const std::string& prefix, const char* key, int32_t& out,
           bool required = true);
  bool Float(const Json& object, const std::string& prefix, const char* key, float& out,
             bool required = true);
  bool String(const Json& object, const std::string& prefix, const char* key, std::string& out,
              bool required = true);
  bool Vec2Int(const Json& object, const std::string& prefix, const char* key, engine::Vec2Int& out,
               bool required = true);
  bool Vec3(const Json& object, const std::string& prefix, const char* key, engine::Vec3& out,
            bool required = true);
  const Json* Array(const Json& object, const std::string& prefix, const char* key,
                    bool required = true);
  const Json* Object(const Json& object, const std::string& prefix, const char* key,
                     bool required = true);

  // The same checks on a value already in hand, named `field`.
  bool IntValue(const Json& value, const std::string& field, int32_t& out);
  bool FloatValue(const Json& value, const std::string& field, float& out);
  bool StringValue(const Json& value, const std::string& field, std::string& out);
  bool IsObject(const Json& value, const std::string& field);

 private:
  // The field's bound in ContentRanges, checked; false with a problem recorded.
  bool InRange(const std::string& field, double value);

  std::string file;
  std::string kind;
  std::vector<ContentProblem>* problems;
};
