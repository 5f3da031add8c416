/*
 * Keeps UTF-8 text and a caret counted in code points, and turns typed characters, keys and
 * presses into edits of both. Each edit decodes the text, changes it, encodes it again, then
 * refreshes the label, placeholder and caret image before listeners hear of it. Focus starts in
 * OnSelect; whether an edit ends by key, call, deselection or disabling, it goes through EndEdit,
 * which the focused_ flag lets run once per edit. Listeners may change or destroy the field, hence
 * the copies and weak self references around some events.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8Codec.h"

namespace engine::ui {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Counts code points, not bytes: "é" takes two bytes but has length 1, matching caret_.
int Length(const std::string& s) { return static_cast<int>(DecodeUtf8(s).size()); }
}  // namespace

double InputField::Now() const { return gameObject().GetScene().GetEngine().GetTime().realtime; }

void InputField::SetText(const std::string& text) {
  if (text == text_) return;
  SetTextWithoutNotify(text);
  // Listeners get a copy, so one that sets the text again does not alter the string being passed
  // around.
  std::string copy = text_;
  onValueChanged.Invoke(copy);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = text;
  // A shorter text pulls the caret in: at 5, a new text of 2 characters leaves it at 2.
  caret_ = std::clamp(caret_, 0, Length(text_));
  ShowText();
  PlaceCaret();
}

void InputField::SetTextComponent(Text* label) {
  label_ = Weak<Text>(label);
  ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = Weak<Graphic>(placeholder);
  ShowText();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, Length(text_));
  blinkStart_ = Now();
  PlaceCaret();
}

bool InputField::CaretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0) return true;
  double period = 1.0 / caretBlinkRate;
  // Visible in the first half of each period: at 0.85 blinks a second, about 0.59 s of every 1.18
  // s. Resetting blinkStart_ therefore shows the caret at once.
  return std::fmod(Now() - blinkStart_, period) < period * 0.5;
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (EventSystem* es = EventSystem::Current()) {
    es->SetSelectedGameObject(&gameObject());
    // If the selection already ran OnSelect there is nothing left to do; otherwise the edit is
    // started directly below.
    if (focused_) return;
  }
  OnSelect();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  EventSystem* es = EventSystem::Current();
  if (es && es->CurrentSelectedGameObject() == &gameObject()) {
    es->SetSelectedGameObject(nullptr);  // ends the edit through OnDeselect
  }
  // Still focused when there is no event system or another object is selected, so the edit is
  // ended here.
  if (focused_) EndEdit(revertOnEnd_);
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  revertOnEnd_ = false;
  original_ = text_;
  caret_ = Length(text_);
  blinkStart_ = Now();
  PlaceCaret();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  if (focused_) EndEdit(revertOnEnd_);
}

void InputField::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  // OnSelect puts the caret at the end, so the pressed position is applied after the base call.
  if (!focused_) return;
  Text* label = label_.Get();
  if (!label) return;
  Vec2 local;
  if (!label->rectTransform().ScreenPointToLocalPointInRectangle(data.position, local)) return;
  Rect r = label->rectTransform().rect();
  // Converts from pivot-relative to the label's top-left corner, y negative downwards: with xMin
  // -50 and yMax 10, (-30, 4) becomes (20, -6).
  SetCaretPosition(label->Layout().IndexAt(Vec2(local.x - r.xMin, local.y - r.yMax())));
}

void InputField::EndEdit(bool revert) {
  if (!focused_) return;
  // Cleared before any listener runs, so a nested attempt to end the edit returns at the guard
  // above.
  focused_ = false;
  revertOnEnd_ = false;
  Weak<InputField> self(this);
  if (revert && text_ != original_) SetText(original_);
  if (!self) return;
  PlaceCaret();
  std::string final = text_;
  onEndEdit.Invoke(final);
}

bool InputField::Accepts(const std::u32string& current, int at, char32_t c) const {
  if (c < 0x20 || c == 0x7F) return false;
  if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) return false;
  if (contentType == ContentType::Standard) return true;
  // With "-5" and the caret at 0 everything is refused, which also rules out a second minus
  // further down.
  bool signFirst = !current.empty() && current[0] == U'-';
  if (signFirst && at == 0) return false;  // nothing goes before the sign
  if (IsDigit(c)) return true;
  if (c == U'-') return at == 0;
  if (contentType == ContentType::DecimalNumber && (c == U'.' || c == U',')) {
    return std::none_of(current.begin(), current.end(),
                        [](char32_t x) { return x == U'.' || x == U','; });
  }
  return false;
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  std::u32string chars = DecodeUtf8(text_);
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    // Checked against the text as grown so far: inserting "1.2.3" into an empty decimal field
    // gives "1.23", and the character limit holds within one input.
    if (!Accepts(chars, caret_, c)) continue;
    chars.insert(chars.begin() + caret_, c);
    ++caret_;
    changed = true;
  }
  if (!changed) return;
  text_ = EncodeUtf8(chars);
  Changed();
}

void InputField::OnKey(KeyCode key) {
  if (!focused_ || !IsInteractable()) return;
  std::u32string chars = DecodeUtf8(text_);
  int length = static_cast<int>(chars.size());
  switch (key) {
    case KeyCode::Backspace:
      if (caret_ > 0) {
        chars.erase(chars.begin() + caret_ - 1);
        --caret_;
        text_ = EncodeUtf8(chars);
        Changed();
      }
      break;
    case KeyCode::Delete:
      if (caret_ < length) {
        chars.erase(chars.begin() + caret_);
        text_ = EncodeUtf8(chars);
        Changed();
      }
      break;
    case KeyCode::LeftArrow:
      SetCaretPosition(caret_ - 1);
      break;
    case KeyCode::RightArrow:
      SetCaretPosition(caret_ + 1);
      break;
    case KeyCode::Home:
      SetCaretPosition(0);
      break;
    case KeyCode::End:
      SetCaretPosition(length);
      break;
    case KeyCode::Return: {
      Weak<InputField> self(this);
      // Copied before the edit ends, because onEndEdit listeners may change the text or destroy
      // the field.
      std::string submitted = text_;
      DeactivateInputField();
      if (self) onSubmit.Invoke(submitted);
      break;
    }
    case KeyCode::Escape:
      // Must be set first: the deselection carries no argument, so OnDeselect reads this flag to
      // know it should revert.
      revertOnEnd_ = true;
      DeactivateInputField();
      break;
    default:
      break;
  }
}

void InputField::Changed() {
  blinkStart_ = Now();
  ShowText();
  PlaceCaret();
  std::string copy = text_;
  onValueChanged.Invoke(copy);
}

void InputField::ShowText() {
  if (Text* label = label_.Get()) label->text = text_;
  if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::PlaceCaret() {
  Text* label = label_.Get();
  Image* caret = caretImage_.Get();
  if (!label) return;
  if (!caret) {
    if (!focused_) return;  // made on first focus
    RectTransform* rt =
        RectTransform::CreateObject(gameObject().GetScene(), "Caret", &label->transform());
    // Anchoring to the label's top-left lets the layout's caret position serve directly as the
    // anchored position.
    rt->SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    rt->SetPivot(Vec2(0.5f, 0.0f));
    caret = rt->gameObject().AddComponent<Image>();
    caret->raycastTarget = false;
    caretImage_ = Weak<Image>(caret);
  }
  const Font& font = label->GetFont();
  Vec2 at = label->Layout().CaretPosition(caret_);
  float descent = font.Descent(label->fontSize);
  RectTransform& rt = caret->rectTransform();
  rt.SetSizeDelta(Vec2(caretWidth, font.Ascent(label->fontSize) - descent));
  // Descent is negative, so the bottom edge drops below the baseline: ascent 15 and descent -4
  // give a caret 19 tall, starting 4 below.
  rt.SetAnchoredPosition(Vec2(at.x, at.y + descent));
  caret->color = caretColor;
  caret->SetEnabled(CaretVisible());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  ShowText();
}

void InputField::OnDisable() {
  // Ends the edit keeping the typed text, without a revert.
  if (focused_) EndEdit(false);
  Selectable::OnDisable();
  if (Image* caret = caretImage_.Get()) caret->SetEnabled(false);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame for the blink and to follow changes to the label's font size or layout.
  if (caretImage_) PlaceCaret();
}

}  // namespace engine::ui
