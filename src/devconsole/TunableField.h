#pragma once
// A tunable field of a configuration asset type, as the member registry lists
// it: its declared name, its kind, how it is saved, and how to read and write
// it on a given asset.
#include <functional>
#include <optional>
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
  // Why the field cannot take a value of its kind (outside the bounds the
  // content checker holds it to, not a number), or nothing.
  std::function<std::optional<std::string>(const Configuration&, const TunableValue&)> refusal;
  std::function<void(Configuration&, const TunableValue&)> writer;

  TunableValue Read(const Configuration& asset) const {
    return reader ? reader(asset) : TunableValue();
  }
  // Why `value` cannot go into the field, or nothing when it can.
  std::optional<std::string> Refusal(const Configuration& asset, const TunableValue& value) const {
    if (!writer) return "the field cannot be set";
    if (value.Kind() != Kind) return std::string("the field holds a ") + TunableKindName(Kind);
    return refusal ? refusal(asset, value) : std::nullopt;
  }
  // False, leaving the field as it was, for a value Refusal names.
  bool Write(Configuration& asset, const TunableValue& value) const {
    if (Refusal(asset, value)) return false;
    writer(asset, value);
    return true;
  }
};

}  // namespace KIVExtensions::ConfigGUI
