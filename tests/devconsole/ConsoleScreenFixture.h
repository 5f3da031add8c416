#pragma once
// The console as a tester reaches it: the small game started headless, the
// DEV button clicked, and the form's rows and buttons found, clicked and typed
// into through the event system and the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/scenes/ConsoleScene.h"
#include "devconsole/GUIConfig.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "devconsole/GUIInputConfig.h"
#include "devconsole/ValueRecord.h"
#include "platform/device/Culture.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/MainSceneHarness.h"

namespace KIVExtensions::ConfigGUI {
// A value in a test's failure message as its record reads.
inline void PrintTo(const TunableValue& value, std::ostream* out) {
  *out << ValueRecord::ToJson(value);
}
}  // namespace KIVExtensions::ConfigGUI

namespace consoletest {

using namespace KIVExtensions::ConfigGUI;
using engine::ui::EventSystem;

inline void NameAssets(GameContent& content) {
  for (const auto& asset : content.Configurations()) asset->SetName(asset->ClassName());
}

class ConsoleScreenTest : public ::testing::Test {
 protected:
  ConsoleScreenTest() {
    NameAssets(*game.content);
    engine::Preferences::Reload();
  }
  ~ConsoleScreenTest() override {
    engine::Culture::Reset();
    engine::Preferences::Reload();
  }

  void StartGame() {
    game.Start();
    runner = std::make_unique<engine::HeadlessRunner>(game.Engine());
  }
  // The DEV button in the corner of the game.
  void ClickDev() {
    auto* manager = GUIConfigSceneManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto* button = manager->OverlayButton()->GetComponentInChildren<engine::ui::Button>();
    ASSERT_EQ(EventSystem::Current()->Click(button->gameObject()), &button->gameObject());
    runner->RunFrames(2);
    ASSERT_EQ(game.Engine().Scenes().ActiveName(), ConsoleScene::NAME);
  }
  GUIConfig& Console() { return *game.Scene().FindObjectOfType<GUIConfig>(); }
  template <class Editor>
  Editor* Row(const std::string& field) {
    for (GUIInputConfig* editor : Console().SavedFields())
      if (editor->FieldInfo().Name == field) return dynamic_cast<Editor*>(editor);
    return nullptr;
  }
  // The shown button with this caption, inside the object named `within` if given.
  engine::GameObject* Named(const std::string& caption, const std::string& within = "") {
    for (auto* text : game.Scene().FindObjectsOfType<engine::ui::Text>()) {
      if (text->text != caption || !text->gameObject().ActiveInHierarchy()) continue;
      auto* button = text->gameObject().GetComponentInParent<engine::ui::Button>();
      if (!button) continue;
      bool inside = within.empty();
      for (auto* t = &button->transform(); t && !inside; t = t->Parent())
        inside = t->gameObject().Name() == within;
      if (inside) return &button->gameObject();
    }
    return nullptr;
  }
  // Wheels the scroll view under the object until the object is in view.
  void ScrollIntoView(engine::GameObject& object) {
    auto* scroll = object.GetComponentInParent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const engine::ui::Rect view = scroll->Viewport()->ScreenRect();
    runner->Move(view.center());
    for (int i = 0; i < 200; ++i) {
      const engine::ui::Rect rect = object.GetComponent<engine::ui::RectTransform>()->ScreenRect();
      if (rect.yMin >= view.yMin && rect.yMax() <= view.yMax()) return;
      // A notch up brings the start of the content into view.
      EventSystem::FeedScroll(engine::Vec2(0, rect.yMin < view.yMin ? -1.0f : 1.0f));
      runner->RunFrame();
    }
    FAIL() << "never came into view";
  }
  void ClickButton(const std::string& caption, const std::string& within = "") {
    engine::GameObject* button = Named(caption, within);
    ASSERT_NE(button, nullptr) << caption;
    if (button->GetComponentInParent<engine::ui::ScrollRect>()) ScrollIntoView(*button);
    ASSERT_EQ(EventSystem::Current()->Click(*button), button) << caption;
  }
  // Clicks into the input, clears it with the keyboard, types, and presses Enter.
  void TypeInto(engine::ui::InputField* input, const std::string& text) {
    ASSERT_NE(input, nullptr);
    ScrollIntoView(input->gameObject());
    EventSystem::Current()->Click(input->gameObject());
    runner->RunFrame();
    ASSERT_TRUE(input->IsFocused());
    runner->Key(engine::KeyCode::End);
    for (size_t i = input->text().size(); i > 0; --i) runner->Key(engine::KeyCode::Backspace);
    engine::Input::FeedText(text);
    runner->RunFrame();
    runner->Key(engine::KeyCode::Return);
  }
  std::string SaveFile(const std::string& key) {
    return game.data.Read(std::string("GUI_CONFIG_DATA/SAVE/") + key);
  }

  testsupport::MainSceneHarness game;
  std::unique_ptr<engine::HeadlessRunner> runner;
};

}  // namespace consoletest
