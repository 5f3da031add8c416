// Typing into a text input: content types, editing keys, the end of an
// edit (Enter, Escape, pressing elsewhere), the caret and the placeholder.
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* background = MakeImage("Input", nullptr, Vec2(0.0f), Vec2(400, 80));
    field_ = background->gameObject().AddComponent<InputField>();
    auto* labelRect =
        RectTransform::CreateObject(scene(), "Text", &background->rectTransform().transform());
    labelRect->Stretch();
    label_ = labelRect->gameObject().AddComponent<Text>();
    label_->alignment = TextAnchor::MiddleLeft;
    field_->SetTextComponent(label_);
    auto* placeholderRect = RectTransform::CreateObject(scene(), "Placeholder",
                                                        &background->rectTransform().transform());
    placeholderRect->Stretch();
    placeholder_ = placeholderRect->gameObject().AddComponent<Text>();
    placeholder_->text = "Enter a value";
    field_->SetPlaceholder(placeholder_);
    field_->onEndEdit.AddListener([this](const std::string& t) { ended_.push_back(t); });
    field_->onValueChanged.AddListener([this](const std::string& t) { changed_.push_back(t); });
    field_->onSubmit.AddListener([this](const std::string& t) { submitted_.push_back(t); });
  }
  void Type(const std::string& text) {
    Input::FeedText(text);
    Frames(1);
  }
  void Focus() { runner_.Tap(CenterOf(*field_)); }

  InputField* field_ = nullptr;
  Text* label_ = nullptr;
  Text* placeholder_ = nullptr;
  std::vector<std::string> ended_, changed_, submitted_;
};

struct ContentCase {
  InputField::ContentType type;
  const char* typed;
  const char* kept;
};

TEST_F(InputFieldTest, TheContentTypeFiltersTypedCharacters) {
  using T = InputField::ContentType;
  const ContentCase cases[] = {
      {T::Standard, "-1a.5,e -", "-1a.5,e -"}, {T::IntegerNumber, "-1a.5,e -", "-15"},
      {T::DecimalNumber, "-1a.5,e -", "-1.5"}, {T::DecimalNumber, "0,5.2", "0,52"},
      {T::IntegerNumber, "12-3", "123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field_->SetText("");
    field_->contentType = c.type;
    Focus();
    Type(c.typed);
    EXPECT_EQ(field_->text(), c.kept);
    EXPECT_EQ(label_->text, c.kept);
    runner_.Key(KeyCode::Return);
  }
  // Nothing goes in front of a number's sign.
  field_->contentType = InputField::ContentType::IntegerNumber;
  field_->SetText("-5");
  Focus();
  runner_.Key(KeyCode::Home);
  Type("3-");
  EXPECT_EQ(field_->text(), "-5");
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretAndDelete) {
  Focus();
  EXPECT_TRUE(field_->IsFocused());
  Type("hello");
  EXPECT_EQ(field_->CaretPosition(), 5);
  runner_.Key(KeyCode::LeftArrow);
  runner_.Key(KeyCode::LeftArrow);
  runner_.Key(KeyCode::Backspace);
  EXPECT_EQ(field_->text(), "helo");
  runner_.Key(KeyCode::Delete);
  EXPECT_EQ(field_->text(), "heo");
  runner_.Key(KeyCode::Home);
  Type("X");
  runner_.Key(KeyCode::End);
  Type("é!");
  runner_.Key(KeyCode::LeftArrow);
  runner_.Key(KeyCode::Backspace);  // a two-byte character goes as one
  EXPECT_EQ(field_->text(), "Xheo!");
  EXPECT_EQ(field_->CaretPosition(), 4);
  // Every change was told; nothing has ended yet.
  EXPECT_EQ(changed_.back(), "Xheo!");
  EXPECT_TRUE(ended_.empty());

  field_->characterLimit = 6;
  Type("abc");
  EXPECT_EQ(field_->text(), "Xheoa!");
}

TEST_F(InputFieldTest, EnterEscapeAndPressingElsewhereEndTheEdit) {
  field_->SetText("7");
  Focus();
  Type("5");
  runner_.Key(KeyCode::Return);
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);
  EXPECT_EQ(ended_, (std::vector<std::string>{"75"}));
  EXPECT_EQ(submitted_, (std::vector<std::string>{"75"}));

  // Escape puts back the text of when the edit began.
  Focus();
  Type("0");
  runner_.Key(KeyCode::Escape);
  EXPECT_EQ(field_->text(), "75");
  EXPECT_EQ(ended_.back(), "75");

  // Pressing somewhere else ends it with what was typed; typing then goes nowhere.
  Focus();
  Type("1");
  runner_.Tap(Screen(Vec2(0, 700)));
  EXPECT_EQ(ended_, (std::vector<std::string>{"75", "75", "751"}));
  Type("9");
  EXPECT_EQ(field_->text(), "751");
  EXPECT_EQ(submitted_.size(), 1u);

  // Text set from code is a change but not the end of an edit.
  changed_.clear();
  field_->SetText("3");
  EXPECT_EQ(changed_, (std::vector<std::string>{"3"}));
  field_->SetTextWithoutNotify("4");
  EXPECT_EQ(changed_.size(), 1u);
  EXPECT_EQ(ended_.size(), 3u);
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocusedAndThePlaceholderShowsWhenEmpty) {
  EXPECT_TRUE(placeholder_->Enabled());
  Focus();
  ASSERT_NE(field_->Caret(), nullptr);
  Type("ab");
  EXPECT_FALSE(placeholder_->Enabled());
  Image* caret = field_->Caret();
  // Right after typing it shows, at the end of the text.
  EXPECT_TRUE(caret->Enabled());
  float textEnd = label_->LayoutToLocal(label_->Layout().CaretPosition(2)).x;
  EXPECT_NEAR(caret->rectTransform().ScreenCenter().x,
              label_->rectTransform().LocalPointToScreenPoint(Vec2(textEnd, 0)).x, 1e-3f);
  EXPECT_GT(textEnd, label_->rectTransform().rect().xMin);
  // Half a blink later it is hidden, then back.
  runner_.RunSeconds(0.6);
  EXPECT_FALSE(caret->Enabled());
  runner_.RunSeconds(0.6);
  EXPECT_TRUE(caret->Enabled());
  // Pressing in the text moves the caret to the nearest character.
  runner_.Tap(label_->rectTransform().LocalPointToScreenPoint(
      Vec2(label_->rectTransform().rect().xMin, 0)));
  EXPECT_EQ(field_->CaretPosition(), 0);
  runner_.Key(KeyCode::Return);
  EXPECT_FALSE(caret->Enabled());
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
  field_->interactable = false;
  Focus();
  Type("1");
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_EQ(field_->text(), "");
  EXPECT_TRUE(ended_.empty());
}

}  // namespace
}  // namespace uitest
