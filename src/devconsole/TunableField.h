#pragma once
// A tunable field of a configuration asset type, as the member registry lists
// it: its declared name, its kind, how it is saved, and how to read and write
// it on a given asset.
#include <functional>
#include <string>

#include "devconsole/TunableValue.h"
#include "devconsole/VariableType.h"

class Configuration;

namespace KIVExtensions::ConfigGUI {

struct TunableField {
  std::string Name;
  TunableKind Kind = TunableKind::Other;
  std::string TypeName;  // the type's name for messages
  VariableType ConflictingVariable = VariableType::Normal;
  std::function<TunableValue(const Configuration&)> reader;
  // False, leaving the field as it was, for a value the field cannot take (a
  // negative count, a speed that is not a number).
  std::function<bool(Configuration&, const TunableValue&)> writer;

  TunableValue Read(const Configuration& asset) const {
    return reader ? reader(asset) : TunableValue();
  }
  // False for a value of another kind, or one the field refuses.
  bool Write(Configuration& asset, const TunableValue& value) const {
    return writer && value.Kind() == Kind && writer(asset, value);
  }
};

}  // namespace KIVExtensions::ConfigGUI
