#pragma once
// The value records of the console's files: one compact JSON object with the
// single member "value", in the form of the value's kind:
//   {"value":true} {"value":1.5} {"value":3} {"value":"abc"}
//   {"value":{"x":1.0,"y":2.0}} {"value":{"x":1,"y":2,"z":3}}
// Floats are written with the fewest digits that read back as the same 32-bit
// value, and always with a point or an exponent.
#include <stdexcept>
#include <string>

#include "devconsole/TunableValue.h"

namespace KIVExtensions::ConfigGUI {

// A record text that is not JSON, or not a record of the expected kind.
struct RecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ValueRecord {
 public:
  // The record of a value; "{}" for no value.
  static std::string ToJson(const TunableValue& value);
  // The value of a record of `kind`. A record without "value" gives the
  // kind's zero value, and no value for the string kind (a field it is read
  // into stays as it is).
  // Throws RecordError naming `where` for text that is not such a record.
  static TunableValue Parse(TunableKind kind, const std::string& text, const std::string& where);
  // A float as the records write it.
  static std::string FloatJson(float value);
};

}  // namespace KIVExtensions::ConfigGUI
