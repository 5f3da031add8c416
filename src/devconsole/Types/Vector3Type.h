#pragma once
// The editor of a Vector3 field: one input per component.
#include "devconsole/Types/VectorEditor.h"

namespace KIVExtensions::ConfigGUI::Types {

class Vector3Type : public VectorEditor<engine::Vec3, 3, TunableKind::Vector3> {
 public:
  using Vector3Serialize = Serialize;
  using VectorEditor<engine::Vec3, 3, TunableKind::Vector3>::VectorEditor;
  static GUIInputConfig* Build(engine::Transform& parent) {
    return BuildRow<Vector3Type>(parent, "Vector3Type");
  }
};

}  // namespace KIVExtensions::ConfigGUI::Types
