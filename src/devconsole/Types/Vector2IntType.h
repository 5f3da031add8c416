#pragma once
// The editor of a Vector2Int field: one input per component.
#include "devconsole/Types/VectorEditor.h"

namespace KIVExtensions::ConfigGUI::Types {

class Vector2IntType : public VectorEditor<engine::Vec2Int, 2, TunableKind::Vector2Int> {
 public:
  using Vector2IntSerialize = Serialize;
  using VectorEditor<engine::Vec2Int, 2, TunableKind::Vector2Int>::VectorEditor;
  static GUIInputConfig* Build(engine::Transform& parent) {
    return BuildRow<Vector2IntType>(parent, "Vector2IntType");
  }
};

}  // namespace KIVExtensions::ConfigGUI::Types
