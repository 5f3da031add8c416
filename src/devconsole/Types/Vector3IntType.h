#pragma once
// The editor of a Vector3Int field: one input per component.
#include "devconsole/Types/VectorEditor.h"

namespace KIVExtensions::ConfigGUI::Types {

class Vector3IntType : public VectorEditor<engine::Vec3Int, 3, TunableKind::Vector3Int> {
 public:
  using Vector3IntSerialize = Serialize;
  using VectorEditor<engine::Vec3Int, 3, TunableKind::Vector3Int>::VectorEditor;
  static GUIInputConfig* Build(engine::Transform& parent) {
    return BuildRow<Vector3IntType>(parent, "Vector3IntType");
  }
};

}  // namespace KIVExtensions::ConfigGUI::Types
