/*
 * Builds the console's controls out of plain rects, images and texts. Each builder adds components
 * to a rect the caller provides and creates child rects for captions, hints or knobs. Rect, Panel
 * and Label are the base pieces that the input field, button, switch and editor row are put
 * together from. The pointers returned belong to objects in the scene, for the caller to adjust
 * further.
 */
#include "devconsole/ConsoleWidgets.h"

#include "devconsole/SwitchToggle.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace KIVExtensions::ConfigGUI {

using engine::Vec2;
using engine::Vec4;
using namespace engine::ui;

RectTransform* ConsoleWidgets::Rect(engine::Transform& parent, const std::string& name,
                                    Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
  RectTransform* rect = RectTransform::CreateObject(parent.gameObject().GetScene(), name, &parent);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  // Exactly the anchors' span until told otherwise.
  rect->SetSizeDelta(Vec2(0.0f));
  return rect;
}

Image* ConsoleWidgets::Panel(RectTransform& rect, Vec4 color, float cornerRadius) {
  auto* image = rect.gameObject().AddComponent<Image>();
  image->color = color;
  // With a radius of 0 the image keeps its default shape, which leaves the caller free to set
  // another, as Switch does for its knob.
  if (cornerRadius > 0) {
    image->shape = Image::Shape::RoundedRectangle;
    image->cornerRadius = cornerRadius;
  }
  return image;
}

Text* ConsoleWidgets::Label(RectTransform& rect, const std::string& text, float size, Vec4 color,
                            TextAnchor alignment) {
  auto* label = rect.gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  return label;
}

InputField* ConsoleWidgets::Input(RectTransform& rect, InputField::ContentType type,
                                  const std::string& placeholder) {
  Image* back = Panel(rect, ConsoleStyle::kField, 12);
  back->outlineWidth = 2;
  back->outlineColor = Vec4(0.70f, 0.72f, 0.77f, 1.0f);
  // Text longer than the box is cut at its edges.
  rect.gameObject().AddComponent<RectMask2D>();
  auto* field = rect.gameObject().AddComponent<InputField>();
  field->contentType = type;
  field->caretColor = ConsoleStyle::kAccent;
  field->caretWidth = 3;

  // Hint and text are two children with the same insets, so typed text appears exactly where the
  // hint stood. Both keep to one line, and the mask on the parent cuts what runs over.
  RectTransform* hint = Rect(rect.transform(), "Placeholder", Vec2(0), Vec2(1), Vec2(0.5f));
  hint->SetOffsetMin(Vec2(14, 4));
  hint->SetOffsetMax(Vec2(-14, -4));
  Text* hintText =
      Label(*hint, placeholder, ConsoleStyle::kInputSize, Vec4(0.55f, 0.57f, 0.62f, 1));
  hintText->wrap = false;

  RectTransform* textRect = Rect(rect.transform(), "Text", Vec2(0), Vec2(1), Vec2(0.5f));
  textRect->SetOffsetMin(Vec2(14, 4));
  textRect->SetOffsetMax(Vec2(-14, -4));
  Text* text = Label(*textRect, "", ConsoleStyle::kInputSize, ConsoleStyle::kInk);
  text->wrap = false;
  // The field works on these two children, so they have to exist before they are handed to it.
  field->SetTextComponent(text);
  field->SetPlaceholder(hintText);
  return field;
}

Button* ConsoleWidgets::PushButton(RectTransform& rect, const std::string& caption, Vec4 color) {
  Panel(rect, color, 16);
  auto* button = rect.gameObject().AddComponent<Button>();
  RectTransform* captionRect = Rect(rect.transform(), "Caption", Vec2(0), Vec2(1), Vec2(0.5f));
  captionRect->SetOffsetMin(Vec2(10, 0));
  captionRect->SetOffsetMax(Vec2(-10, 0));
  Text* label =
      Label(*captionRect, caption, ConsoleStyle::kButtonSize, Vec4(1), TextAnchor::MiddleCenter);
  label->bold = true;
  label->wrap = false;
  return button;
}

Toggle* ConsoleWidgets::Switch(RectTransform& rect) {
  // The track is the toggle's own graphic; the knob slides inside it.
  rect.SetSizeDelta(Vec2(96, 52));
  // A radius of 26 is half the height of 52, which makes the ends of the track half circles.
  Panel(rect, Vec4(0.55f, 0.57f, 0.62f, 1.0f), 26);
  auto* toggle = rect.gameObject().AddComponent<Toggle>();
  toggle->transition = Selectable::Transition::None;
  RectTransform* knob = Rect(rect.transform(), "Handle", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f));
  knob->SetSizeDelta(Vec2(42, 42));
  // The off position. The knob's centre is 22 left of the middle, so its left edge lies 48 - 22 -
  // 21 = 5 from the end of the track, the same gap as above and below it: (52 - 42) / 2.
  knob->SetAnchoredPosition(Vec2(-22, 0));
  Image* knobImage = Panel(*knob, Vec4(1), 0);
  knobImage->shape = Image::Shape::Circle;
  // Lets a press on the knob go through to the track, which carries the toggle.
  knobImage->raycastTarget = false;
  rect.gameObject().AddComponent<SwitchToggle>(knob, toggle, ConsoleStyle::kGood, Vec4(1));
  return toggle;
}

RectTransform* ConsoleWidgets::EditorRow(RectTransform& row, Text*& label) {
  // Anchored to the parent's top edge across its full width, with a fixed height; placing the row
  // further down is left to whoever adds it.
  row.SetAnchors(Vec2(0, 1), Vec2(1, 1));
  row.SetPivot(Vec2(0.5f, 1));
  row.SetSizeDelta(Vec2(0, ConsoleStyle::kRowHeight));
  RectTransform* labelRect =
      Rect(row.transform(), "FieldName", Vec2(0, 0), Vec2(0.46f, 1), Vec2(0, 0.5f));
  labelRect->SetOffsetMin(Vec2(28, 0));
  labelRect->SetOffsetMax(Vec2(-8, 0));
  label = Label(*labelRect, "", ConsoleStyle::kLabelSize, ConsoleStyle::kText);
  RectTransform* controls =
      Rect(row.transform(), "Controls", Vec2(0.46f, 0), Vec2(1, 1), Vec2(0.5f));
  // Together with the label's -8 this leaves a gap of 16 at the split. The insets of 14 above and
  // below leave 96 - 28 = 68 for the controls.
  controls->SetOffsetMin(Vec2(8, 14));
  controls->SetOffsetMax(Vec2(-28, -14));
  return controls;
}

}  // namespace KIVExtensions::ConfigGUI
