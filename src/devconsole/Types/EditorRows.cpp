/*
 * Lays out the row that the text editors are built from and puts text into its inputs. The caller
 * receives plain pointers to the row, its label and its inputs.
 */
#include "devconsole/Types/EditorRows.h"

#include "devconsole/ConsoleWidgets.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

using engine::Vec2;

EditorRow BuildInputRow(engine::Transform& parent, const std::string& name, int count,
                        engine::ui::InputField::ContentType type) {
  EditorRow built;
  built.row = ConsoleWidgets::Rect(parent, name, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  engine::ui::RectTransform* controls = ConsoleWidgets::EditorRow(*built.row, built.fieldName);
  static const char* axes[] = {"x", "y", "z"};
  const float gap = 10;
  // `count` must not exceed 3, the size of both `axes` and `inputs`; slots past it stay null.
  for (int i = 0; i < count; ++i) {
    // Equal shares of the width, as anchors: with a count of 3, i = 1 spans 1/3 to 2/3.
    const float from = static_cast<float>(i) / count, to = static_cast<float>(i + 1) / count;
    auto* rect = ConsoleWidgets::Rect(controls->transform(), count == 1 ? "Value" : axes[i],
                                      Vec2(from, 0), Vec2(to, 1), Vec2(0.5f));
    // Neighbours give up 5 each to make the gap of 10, while the row's outer edges stay flush.
    rect->SetOffsetMin(Vec2(i == 0 ? 0 : gap / 2, 0));
    rect->SetOffsetMax(Vec2(i == count - 1 ? 0 : -gap / 2, 0));
    built.inputs[i] = ConsoleWidgets::Input(*rect, type, count == 1 ? "" : axes[i]);
  }
  return built;
}

void ShowText(engine::ui::InputField* input, const std::string& text) {
  if (input) input->SetTextWithoutNotify(text);
}

}  // namespace KIVExtensions::ConfigGUI::Types
