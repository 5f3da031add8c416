#pragma once
// Building blocks the text-input editors share: the row with one to three
// inputs, and how a number is shown in and read from an input.
#include <array>
#include <string>

#include "platform/ui/InputField.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI::Types {

struct EditorRow {
  engine::ui::RectTransform* row = nullptr;
  engine::ui::Text* fieldName = nullptr;
  std::array<engine::ui::InputField*, 3> inputs{};
};

// A row named `name` with `count` inputs side by side; the inputs of a vector
// carry their axis as the placeholder.
EditorRow BuildInputRow(engine::Transform& parent, const std::string& name, int count,
                        engine::ui::InputField::ContentType type);

// Shows a value in an input without raising its end-of-edit event.
void ShowText(engine::ui::InputField* input, const std::string& text);

}  // namespace KIVExtensions::ConfigGUI::Types
