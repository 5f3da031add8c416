#pragma once
// One section of the console's form: a card with a title over the section's
// rows. Each row added grows the rows' area by its height, and the card is
// that area plus 200 units (the title band and the space below the card).
#include <string>

#include "platform/scene/Component.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI {

class HeaderController : public engine::Component {
 public:
  static constexpr float HEADER_EXTRA_HEIGHT = 200;

  engine::ui::RectTransform* content = nullptr;
  engine::ui::RectTransform* header = nullptr;
  engine::ui::Text* fieldName = nullptr;

  // A new, empty section as the last child of `parent`.
  static HeaderController* Build(engine::Transform& parent);

  void SetName(const std::string& name);
  // Takes the row into the section, below the rows already there.
  void Add(engine::ui::RectTransform& listElement);
};

}  // namespace KIVExtensions::ConfigGUI
