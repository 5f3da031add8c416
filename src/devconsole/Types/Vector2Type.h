#pragma once
// The editor of a Vector2 field: one input per component.
#include "devconsole/Types/VectorEditor.h"

namespace KIVExtensions::ConfigGUI::Types {

class Vector2Type : public VectorEditor<engine::Vec2, 2, TunableKind::Vector2> {
 public:
  using Vector2Serialize = Serialize;
  using VectorEditor<engine::Vec2, 2, TunableKind::Vector2>::VectorEditor;
  static GUIInputConfig* Build(engine::Transform& parent) {
    return BuildRow<Vector2Type>(parent, "Vector2Type");
  }
};

}  // namespace KIVExtensions::ConfigGUI::Types
