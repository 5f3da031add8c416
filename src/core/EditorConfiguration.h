#pragma once
// Settings of the designers' tools; none yet.
#include "core/Configuration.h"

class EditorConfiguration : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "EditorConfiguration";
  const char* ClassName() const override { return CLASS_NAME; }
};
