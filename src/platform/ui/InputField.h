#pragma once
// A single-line text entry. A press focuses it (and places the caret);
// typed text is inserted at the caret, filtered by the content type;
// Backspace, Delete, Left, Right, Home and End edit as usual. Enter ends the
// edit (onEndEdit, then onSubmit), Escape puts back the text it had when
// focused and ends the edit; losing focus (pressing elsewhere) ends it too.
// onEndEdit runs at every end of an edit with the final text.
//
// It shows its text in a Text label (textComponent) and, while the text is
// empty, a placeholder graphic; the caret is a thin image it adds inside the
// label. Setting the text from code tells onValueChanged but never onEndEdit.
#include <string>

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Image;
class Text;

class InputField : public Selectable {
 public:
  enum class ContentType {
    Standard,       // any printable character
    IntegerNumber,  // digits, a leading minus
    DecimalNumber,  // digits, a leading minus, one decimal point or comma
  };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;        // in characters; 0: none
  float caretBlinkRate = 0.85f;  // blinks a second; 0: steady
  float caretWidth = 2;
  Vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);

  Text* TextComponent() const { return label_.Get(); }
  void SetTextComponent(Text* label);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return focused_; }
  // Focuses it (selecting it in the event system), or ends the edit.
  void ActivateInputField();
  void DeactivateInputField();
  // In characters (code points), 0..length.
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  // The caret's image (made on first use), for renderers and tests.
  Image* Caret() const { return caretImage_.Get(); }
  bool CaretVisible() const;

  uint32_t HandledEvents() const override { return Selectable::HandledEvents() | TextInput | Key; }
  void OnPointerDown(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(KeyCode key) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool Accepts(const std::u32string& current, int at, char32_t c) const;
  void Changed();  // after an edit by the user
  void ShowText();
  void PlaceCaret();
  void EndEdit(bool revert);
  double Now() const;

  std::string text_;
  std::string original_;  // the text when focused, for Escape
  int caret_ = 0;
  bool focused_ = false;
  bool revertOnEnd_ = false;
  double blinkStart_ = 0;
  Weak<Text> label_;
  Weak<Graphic> placeholder_;
  Weak<Image> caretImage_;
};

}  // namespace engine::ui
