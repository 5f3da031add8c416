// The form over a configuration type with all eight kinds: its editors, their
// text rules under a culture, sections, labels, the switch, and the log view's
// orders and shared text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/scenes/ConsoleScene.h"
#include "devconsole/ConsoleFixture.h"
#include "devconsole/ConsoleWidgets.h"
#include "devconsole/GUIConfig.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "devconsole/HeaderController.h"
#include "devconsole/SwitchToggle.h"
#include "devconsole/Types/BoolType.h"
#include "devconsole/Types/FloatType.h"
#include "devconsole/Types/IntType.h"
#include "devconsole/Types/MethodType.h"
#include "devconsole/Types/StringType.h"
#include "devconsole/Types/Vector2IntType.h"
#include "devconsole/Types/Vector2Type.h"
#include "devconsole/Types/Vector3IntType.h"
#include "devconsole/Types/Vector3Type.h"
#include "platform/core/Engine.h"
#include "platform/device/CultureFormat.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace consoletest {
namespace {

using namespace KIVExtensions::ConfigGUI;
using namespace KIVExtensions::ConfigGUI::Types;

// Opening is left to each test, because the culture and the values in tuning have to be set before
// the form is built from them.
class EditorsTest : public ConsoleTest {
 protected:
  void Open() {
    // The builder runs when the scene loads and hands over the shared tuning object itself, so the
    // form works on the same instance that the tests read.
    engine.Scenes().Register(
        "Console", [this](engine::Scene& scene) { ConsoleScene::Build(scene, {tuning}); });
    engine.Scenes().LoadSceneNow("Console");
    runner.RunFrame();
  }
  // Looked up afresh on each call, so it follows a test that loads another scene. The active scene
  // must hold a console, as the result is dereferenced at once.
  GUIConfig& Console() { return *engine.Scenes().ActiveScene()->FindObjectOfType<GUIConfig>(); }
  // Finds a row by the member name, such as "baseCount", and not by its label "Base Count:". The
  // result is null when no row has that name, and also when the row's editor is of another kind,
  // which makes the type asked for part of the check.
  template <class Editor>
  Editor* Row(const std::string& field) {
    for (GUIInputConfig* editor : Console().SavedFields())
      if (editor->FieldInfo().Name == field) return dynamic_cast<Editor*>(editor);
    return nullptr;
  }

  std::shared_ptr<Tuning> tuning = Asset<Tuning>("Tuning");
  engine::Engine engine;
  // Holds a reference to the engine, so it must stay declared after it: members are built in order
  // and destroyed in reverse.
  engine::HeadlessRunner runner{engine};
};

TEST_F(EditorsTest, EveryKindGetsItsEditorShowingTheValueUnderTheCulture) {
  // German writes the decimal sign as a comma. It is set before Open because the rows format their
  // texts while the form is being built.
  engine::Culture::SetCurrent(engine::Culture::FromLocaleName("de_DE"));
  tuning->speed = 0.5f;
  // One fraction, one negative and one thousand: the expected "1,25|-2|1000" shows that the
  // thousand gets no group separator.
  tuning->position = engine::Vec3(1.25f, -2, 1000);
  Open();
  ASSERT_EQ(Console().SavedFields().size(), 10u);
  EXPECT_TRUE(Row<BoolType>("flag")->toggle->IsOn());
  EXPECT_EQ(Row<FloatType>("speed")->valueInput->text(), "0,5");
  EXPECT_EQ(Row<IntType>("count")->valueInput->text(), "3");
  EXPECT_EQ(Row<StringType>("title")->valueInput->text(), "abc");
  EXPECT_EQ(Row<Vector2Type>("offset")->yInput->text(), "2");
  EXPECT_EQ(Row<Vector2IntType>("cell")->xInput->text(), "1");
  auto* position = Row<Vector3Type>("position");
  EXPECT_EQ(
      position->xInput->text() + "|" + position->yInput->text() + "|" + position->zInput->text(),
      "1,25|-2|1000");
  EXPECT_EQ(Row<Vector3IntType>("size")->zInput->text(), "3");
  EXPECT_EQ(Row<IntType>("baseCount")->fieldName->text, "Base Count:");
  // Each row's own value is what the form hands back.
  EXPECT_EQ(Row<Vector3Type>("position")->GetInputField(), TunableValue(tuning->position));
}

TEST_F(EditorsTest, TypedTextIsReadByTheKindsRules) {
  engine::Culture::SetCurrent(engine::Culture::FromLocaleName("de_DE"));
  Open();
  auto* speed = Row<FloatType>("speed");
  // The point groups digits in German: a point that groups nothing is refused.
  EXPECT_THROW(speed->SaveValue("0.5"), engine::FormatError);
  // The refused text has changed nothing: the value is still the one the form started with.
  EXPECT_EQ(speed->GetInputField(), TunableValue(1.5f));
  // An exponent is accepted, so 1e3 reads as 1000.
  speed->SaveValue("1e3");
  EXPECT_EQ(speed->GetInputField(), TunableValue(1000.0f));
  EXPECT_THROW(speed->SaveValue(""), engine::FormatError);
  EXPECT_EQ(speed->GetInputField(), TunableValue(1000.0f));

  auto* count = Row<IntType>("count");
  // One more than the largest 32-bit integer, 2147483647. The digits are well formed, so the error
  // is an overflow and not a format error.
  EXPECT_THROW(count->SaveValue("2147483648"), engine::OverflowError);
  EXPECT_EQ(count->GetInputField(), TunableValue(int32_t{3}));
  // The lowest 32-bit value is still in range, although its positive counterpart above is not.
  count->SaveValue("-2147483648");
  EXPECT_EQ(count->GetInputField(), TunableValue(INT32_MIN));
  EXPECT_THROW(count->SaveValue(""), engine::FormatError);

  auto* title = Row<StringType>("title");
  // An empty text is a valid string, while the number editors above refuse it.
  title->SaveValue("");
  EXPECT_EQ(title->GetInputField(), TunableValue(""));

  auto* size = Row<Vector3IntType>("size");
  // Each component is saved on its own: only y changes here, and the refused z below leaves the
  // whole vector as it was.
  size->SaveYValue("7");
  EXPECT_EQ(size->GetInputField(), TunableValue(engine::Vec3Int(1, 7, 3)));
  EXPECT_THROW(size->SaveZValue("x"), engine::FormatError);
  EXPECT_EQ(size->GetInputField(), TunableValue(engine::Vec3Int(1, 7, 3)));
  auto* offset = Row<Vector2Type>("offset");
  offset->SaveXValue("2,5");
  EXPECT_EQ(offset->GetInputField(), TunableValue(engine::Vec2(2.5f, 2)));
}

TEST_F(EditorsTest, AFormatErrorTypedInReachesTheLogAndTheTextStays) {
  Open();
  auto* count = Row<IntType>("count");
  // Sets the text without raising an event, so the end-of-edit handler runs just once, from the
  // explicit Invoke below. Along this path the error ends up in the log; a direct call of
  // SaveValue throws it to the caller.
  count->valueInput->SetTextWithoutNotify("12x");
  count->valueInput->onEndEdit.Invoke("12x");  // as the input's end of edit does
  EXPECT_TRUE(Logged("Exception: Input string was not in a correct format."));
  EXPECT_EQ(count->GetInputField(), TunableValue(int32_t{3}));
  EXPECT_EQ(count->valueInput->text(), "12x");
}

TEST_F(EditorsTest, TheBoolSwitchSlidesToItsMirroredPlaceWhenOn) {
  Open();
  auto* flag = Row<BoolType>("flag");
  auto* animation = flag->toggle->GetComponent<SwitchToggle>();
  auto* handle = animation->uiHandleRectTransform;
  // This is the stored off position, not where the handle is now. The on position is its mirror
  // image in x, so -22 becomes 22.
  EXPECT_EQ(animation->HandlePosition(), engine::Vec2(-22, 0));  // authored: off
  // Time for the slide to finish; the exact position is compared only after it has come to rest.
  runner.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(handle->AnchoredPosition().x, 22);  // the field was on at the start
  EXPECT_EQ(engine::ui::EventSystem::Current()->Click(flag->toggle->gameObject()),
            &flag->toggle->gameObject());
  EXPECT_EQ(flag->GetInputField(), TunableValue(false));
  // The value flips at once with the click, but the handle needs time to slide back from 22 to
  // -22.
  runner.RunSeconds(0.7);
  EXPECT_FLOAT_EQ(handle->AnchoredPosition().x, -22);
  auto* track = flag->toggle->GetComponent<engine::ui::Image>();
  EXPECT_NE(track->color, ConsoleStyle::kGood);
}

TEST_F(EditorsTest, MethodsFollowTheFieldsAndSkipThoseWithParameters) {
  Open();
  // Collected in the order the scene search returns them, so the comparisons below check the order
  // on the form as well as the names.
  std::vector<std::string> titles, buttons;
  for (auto* section : engine.Scenes().ActiveScene()->FindObjectsOfType<HeaderController>())
    titles.push_back(section->fieldName->text);
  for (auto* method : engine.Scenes().ActiveScene()->FindObjectsOfType<MethodType>())
    buttons.push_back(method->buttonText->text);
  EXPECT_EQ(titles, (std::vector<std::string>{"Tuning", "Methods"}));
  // Method labels come from the same word splitting as field labels, but without the colon.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Bump", "Reset Base"}));
  auto* bump = engine.Scenes().ActiveScene()->FindObjectsOfType<MethodType>()[0];
  // Both presses must reach the tuning object shared with the form, which counts them.
  bump->button->Press();
  bump->button->Press();
  EXPECT_EQ(tuning->bumps, 2);
}

TEST_F(EditorsTest, ADiscoveryErrorLeavesTheFormEmptyAndReachesTheLog) {
  engine.Scenes().Register("Odd", [](engine::Scene& scene) {
    // The valid configuration comes first on purpose: an unsupported field in the second one must
    // leave the form without the first one's rows too.
    ConsoleScene::Build(scene, {Asset<Tuning>("Tuning"), Asset<OddTuning>("Odd")});
  });
  engine.Scenes().LoadSceneNow("Odd");
  EXPECT_TRUE(Console().SavedFields().empty());
  EXPECT_TRUE(engine.Scenes().ActiveScene()->FindObjectsOfType<HeaderController>().empty());
  EXPECT_TRUE(Logged("Exception: No implemented support for a field of the type: Double."));
  // The file belongs to a field of the valid configuration, so its absence shows that the error
  // came before anything was saved for either.
  EXPECT_FALSE(data.Has("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning"));  // nothing stored either
}

TEST_F(EditorsTest, ASectionGrowsByItsRowsAndItsHeaderBy200More) {
  engine.Scenes().Register("Sections", [](engine::Scene& scene) {
    auto* root = engine::ui::RectTransform::CreateObject(scene, "Root");
    root->SetSizeDelta(engine::Vec2(600, 2000));
  });
  engine.Scenes().LoadSceneNow("Sections");
  auto& root = *engine.Scenes().ActiveScene()->Find("Root");
  HeaderController* section = HeaderController::Build(root.transform());
  // Taken before any row is added, so the check below measures growth and does not depend on the
  // authored height.
  const float authored = section->content->Size().y;
  for (float height : {100.0f, 100.0f, 50.0f}) {
    auto* row = engine::ui::RectTransform::CreateObject(*engine.Scenes().ActiveScene(), "Row",
                                                        &root.transform());
    // Anchored to both top corners, the row spans the parent's width with a size delta of 0 in x,
    // and the delta in y is its height. With the pivot on the top edge, its anchored y is the
    // distance of that edge from the top.
    row->SetAnchors(engine::Vec2(0, 1), engine::Vec2(1, 1));
    row->SetPivot(engine::Vec2(0.5f, 1));
    row->SetSizeDelta(engine::Vec2(0, height));
    section->Add(*row);
  }
  // 100 + 100 + 50 = 250, so the rows are stacked without any gap between them.
  EXPECT_FLOAT_EQ(section->content->Size().y, authored + 250);
  EXPECT_FLOAT_EQ(section->header->Size().y, section->content->Size().y + 200);
  EXPECT_FLOAT_EQ(section->header->Size().x, section->content->Size().x + 32);
  // The third row starts below the first two, at -(100 + 100) = -200; its own height of 50 plays
  // no part.
  const auto& children = section->content->gameObject().Children();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_FLOAT_EQ(children[2]->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().y,
                  -200);
}

TEST(SplitCamelCaseTest, MemberNamesBecomeLabels) {
  struct Case {
    const char* name;
    bool isField;
    const char* label;
  };
  // A run of capitals stays one word up to the capital that starts the next: maxHPValue gives Max,
  // HP, Value. Digits split off, an underscore stays and hides the letter after it from
  // capitalising, and the first letter is raised even when it takes two bytes in UTF-8. A field
  // gets a colon, so an empty name gives just ":". The one literal is cut before "eMax" because e
  // is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {"maxHPValue", true, "Max HP Value:"},
      {"maxHPValue", false, "Max HP Value"},
      {"resetLevels", false, "Reset Levels"},
      {"enemy_speed", true, "Enemy _speed:"},
      {"waveDelay", true, "Wave Delay:"},
      {"level2", true, "Level 2:"},
      {"UIScale", true, "UI Scale:"},
      {"FlyightDuration", true, "Flyight Duration:"},
      {"\xC3\xA9tatFinal", true, "\xC3\x89tat Final:"},  // étatFinal → État Final
      {"gr\xC3\xB6\xC3\x9F"
       "eMax",
       true,
       "Gr\xC3\xB6\xC3\x9F"
       "e Max:"},
      {"", true, ":"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GUIConfig::SplitCamelCase(c.name, c.isField), c.label) << c.name;
}

// Log entries at whole seconds after 2026-03-04 15:07:00 UTC.
Log Entry(engine::LogType type, int second, const char* text, const char* trace = "") {
  // Ticks are 100 ns long, so a second is 10,000,000 of them. With second = 1 the entry prints as
  // 15:07:01 in UTC.
  const int64_t unixSeconds = 1772636820 + second;  // ("unix" is a macro on the web toolchain)
  return Log(type, JsonDateTime(JsonDateTime::UNIX_EPOCH_TICKS + unixSeconds * 10000000), text,
             trace);
}

// The shared text prints dates in local time and in the culture's format, so both are pinned: UTC
// and British English, which gives 04/03/2026 for 4 March.
class LogTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied, since the pointer from getenv may not survive the setenv below. hadTz tells an unset
    // variable from one that is set but empty.
    savedTz = tz ? tz : "";
    hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ here, so every change of the variable is followed by
    // this call.
    tzset();
    engine::Culture::SetCurrent(engine::Culture::FromLocaleName("en_GB"));
  }
  void TearDown() override {
    // A variable that was unset before is removed again; setting it to an empty string would not
    // be the same state.
    hadTz ? setenv("TZ", savedTz.c_str(), 1) : unsetenv("TZ");
    tzset();
    engine::Culture::Reset();
  }
  std::string savedTz;
  bool hadTz = false;
};

TEST_F(LogTextTest, SharedTextIsExactForEachType) {
  using engine::LogType;
  const std::vector<Log> logs = {
      Entry(LogType::Exception, 1, "boom", "at Fire()\nat Main()"),
      Entry(LogType::Warning, 2, "low"),
      Entry(LogType::Log, 3, "hello"),
      Entry(LogType::Error, 4, "bad"),
  };
  // The spacing differs by type: no space after the colon for exceptions and warnings, one for
  // logs and errors. Only an exception adds its trace, with a single space before the first trace
  // line and none before the later ones. Each entry starts with a line feed, the first included.
  EXPECT_EQ(GUIConfig::ShareText(logs),
            "\n[Exception (04/03/2026 15:07:01)]:boom\n at Fire()\nat Main()"
            "\n[Warning (04/03/2026 15:07:02)]:low"
            "\n[Log (04/03/2026 15:07:03)]: hello"
            "\n[Error (04/03/2026 15:07:04)]: bad");
  EXPECT_EQ(GUIConfig::ShareText({}), "");
}

// Through the console's own Share button, straight after a start with no log.
TEST_F(LogTextTest, TheShareButtonSharesTheCapturedLogExactly) {
  testsupport::ScratchDir data, resources;
  // Both paths are global and are set before the engine exists, so the console reads its resources
  // and writes its files in the scratch folders. They are cleared after the inner block, when the
  // engine is gone.
  engine::Paths::SetPersistentDataPath(data.Path());
  engine::Paths::SetResourcesPath(resources.Path());
  resources.Write("GUIConfigSO.json", kAllEditors);
  resources.Write("HttpsLogSenderSettings.json",
                  R"({"Enabled":false,"ServerAddress":"","GameGUID":"t"})");
  {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    engine.Scenes().Register("Console", [](engine::Scene& scene) {
      ConsoleScene::Build(scene, std::vector<std::shared_ptr<Configuration>>{});
    });
    engine.Scenes().LoadSceneNow("Console");
    runner.RunFrame();
    auto* manager = GUIConfigSceneManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The exact comparisons below need an empty start: one stray line logged during loading would
    // show up in the shared file.
    ASSERT_TRUE(manager->LOG().empty());
    auto* share = engine.Scenes().ActiveScene()->Find("ShareButton");
    auto* logButton = engine.Scenes().ActiveScene()->Find("LogButton");
    ASSERT_EQ(engine::ui::EventSystem::Current()->Click(*logButton), logButton);
    // Sharing an empty log still writes the file, with no content.
    ASSERT_EQ(engine::ui::EventSystem::Current()->Click(*share), share);
    EXPECT_TRUE(data.Has("shared-log.txt"));
    EXPECT_EQ(data.Read("shared-log.txt"), "");

    int second = 0;
    // The clock moves on one second per reading, and one reading per entry gives 15:07:01, 02 and
    // 03. Entry serves only as a source of dates here.
    manager->SetClock([&second] { return Entry(engine::LogType::Log, ++second, "").Date; });
    engine::Log::Exception("boom", "at Fire()");
    engine::Log::Warning("low");
    engine::Log::Info("hello");
    // The second share replaces the file's content. Unlike the ShareText result, the file does not
    // open with a line feed.
    ASSERT_EQ(engine::ui::EventSystem::Current()->Click(*share), share);
    // Each header opens with a line feed but the first: no blank first line.
    EXPECT_EQ(data.Read("shared-log.txt"),
              "[Exception (04/03/2026 15:07:01)]:boom\n at Fire()"
              "\n[Warning (04/03/2026 15:07:02)]:low"
              "\n[Log (04/03/2026 15:07:03)]: hello");
  }
  engine::Paths::SetPersistentDataPath("");
  engine::Paths::SetResourcesPath("");
}

TEST_F(LogTextTest, TheFourOrdersAreStable) {
  using engine::LogType;
  // Times and types repeat on purpose, so that each order has ties to keep: a and c share second
  // 5, d and e second 3, b and f second 1.
  const std::vector<Log> logs = {
      Entry(LogType::Log, 5, "a"),       Entry(LogType::Exception, 1, "b"),
      Entry(LogType::Error, 5, "c"),     Entry(LogType::Warning, 3, "d"),
      Entry(LogType::Exception, 3, "e"), Entry(LogType::Error, 1, "f"),
  };
  // Joins the one-letter texts, so a whole order can be compared as one string.
  auto order = [&logs](int sortType) {
    std::string texts;
    for (const Log& log : GUIConfig::Sorted(logs, sortType)) texts += log.LogString;
    return texts;
  };
  EXPECT_EQ(order(0), "bfdeac");  // oldest first; equal times keep their order
  // Newest first, yet ties are not reversed: a stays before c, as in the list. Simply reading
  // order 0 backwards would give "caedfb".
  EXPECT_EQ(order(1), "acdebf");
  EXPECT_EQ(order(2), "cfdabe");  // Error first, Exception last
  // The types run the other way, Exception, Log, Warning, Error, and again each type keeps its
  // entries in list order: b before e, c before f.
  EXPECT_EQ(order(3), "beadcf");
  // A sort type outside 0 to 3 yields an empty list, not the unsorted one.
  EXPECT_EQ(order(4), "");
  EXPECT_EQ(order(-1), "");
}

}  // namespace
}  // namespace consoletest
