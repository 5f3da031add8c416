// The console through its screen: the DEV button, typing into the form, the
// save, reset and cancel paths, the method buttons and the log view, all by
// the event system's clicks and the keyboard.
#include <gtest/gtest.h>

#include "devconsole/ConsoleScreenFixture.h"
#include "devconsole/GUIConfigStorage.h"
#include "devconsole/Types/FloatType.h"
#include "devconsole/Types/IntType.h"
#include "devconsole/Types/MethodType.h"
#include "devconsole/Types/StringType.h"
#include "persistence/ProgressCode.h"
#include "platform/device/Share.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RecyclingList.h"

namespace consoletest {
namespace {

TEST_F(ConsoleScreenTest, AFloatTypedWithACommaIsSavedAppliedAndHeldAfterARestart) {
  // German writes a decimal comma. It is set before the start so that the form is filled with
  // "0,05" and reads "0,25" back as a quarter.
  engine::Culture::SetCurrent(engine::Culture::FromLocaleName("de_DE.UTF-8"));
  game.content->Gameplay->SpawnInterval = 0.05f;
  StartGame();
  EXPECT_TRUE(GUIConfigSceneManager::Instance()->OverlayButton()->ActiveSelf());
  ClickDev();
  EXPECT_FALSE(GUIConfigSceneManager::Instance()->OverlayButton()->ActiveSelf());
  auto* row = Row<Types::FloatType>("SpawnInterval");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->fieldName->text, "Spawn Interval:");
  EXPECT_EQ(row->valueInput->text(), "0,05");

  TypeInto(row->valueInput, "0,25");
  // Typing changes only the form's own value; the configuration keeps 0.05 until Save.
  EXPECT_EQ(row->GetInputField(), TunableValue(0.25f));
  EXPECT_EQ(game.content->Gameplay->SpawnInterval, 0.05f);  // not before the save
  ClickButton("Save");
  runner->RunFrames(2);
  ASSERT_EQ(game.Engine().Scenes().ActiveName(), "Main");
  EXPECT_EQ(game.Resolve<GameplayConfiguration>()->SpawnInterval, 0.25f);
  // Files use a decimal point whatever the culture. The default file keeps the 0.05 the game
  // started with, so a save does not overwrite what a reset returns to.
  EXPECT_EQ(SaveFile("GUI_SpawnInterval_GameplayConfiguration"), R"({"value":0.25})");
  EXPECT_EQ(game.data.Read("GUI_CONFIG_DATA/DEFAULT/GUI_SpawnInterval_GameplayConfiguration"),
            R"({"value":0.05})");

  // A new run loads the content afresh and applies the saved values at start.
  runner.reset();
  // The fresh content knows nothing of the edit, so the 0.25 expected below can only come from the
  // saved file.
  game.content = testsupport::SmallContent();
  NameAssets(*game.content);
  // Needs the names set just above and must run before the restart, which hands the values to the
  // game.
  GUIConfigStorage::ApplySavedValues(game.content->Configurations());
  game.Restart();
  EXPECT_EQ(game.Resolve<GameplayConfiguration>()->SpawnInterval, 0.25f);
}

TEST_F(ConsoleScreenTest, ResetToDefaultRestoresTheFirstStoredValuesAndClearsProgress) {
  StartGame();
  // Read before anything is changed, as this is the value the reset has to bring back.
  const int32_t authored = game.content->Levels->MaxHP;
  ClickDev();
  // Changed after the console was opened and had stored its defaults; an earlier change would
  // itself have become the default.
  game.content->Levels->MaxHP = authored + 4;  // as a save of the form would
  game.content->Gameplay->RunSpeedMultiplier = 3;
  engine::Preferences::SetInt("music", 1);
  engine::Preferences::Save();
  // Without this check, the later test that the file is gone would also pass if it had never been
  // written.
  ASSERT_TRUE(game.data.Has("kivpp"));
  // The first press only opens the warning; the one inside the panel carries out the reset.
  ClickButton("Reset");
  auto* confirm = game.Scene().Find("WarningPanelDefault");
  ASSERT_TRUE(confirm && confirm->ActiveSelf());
  ClickButton("Reset", "WarningPanelDefault");
  EXPECT_EQ(game.content->Levels->MaxHP, authored);
  EXPECT_EQ(game.content->Gameplay->RunSpeedMultiplier, 8.0f);
  EXPECT_FALSE(game.data.Has("kivpp"));
  EXPECT_FALSE(engine::Preferences::HasKey("music"));
  runner->RunFrames(2);
  EXPECT_EQ(game.Engine().Scenes().ActiveName(), ConsoleScene::NAME);  // reloaded
  // The row is looked up anew because the reload replaced the form and its editors.
  EXPECT_EQ(Row<Types::IntType>("MaxHP")->valueInput->text(), std::to_string(authored));
}

// MaxHP is a Conflict field and SpawnInterval a Normal one. A changed Conflict field holds back
// the whole save until the player answers, not just its own value.
TEST_F(ConsoleScreenTest, AChangedConflictFieldAsksFirstAndCancelDiscardsTheEdits) {
  StartGame();
  const int32_t hp = game.content->Levels->MaxHP;
  ClickDev();
  const std::string before = SaveFile("GUI_MaxHP_LevelsConfiguration");
  TypeInto(Row<Types::FloatType>("SpawnInterval")->valueInput, "0.5");
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, std::to_string(hp + 1));
  ClickButton("Save");
  EXPECT_TRUE(game.Scene().Find("WarningPanel")->ActiveSelf());
  EXPECT_EQ(SaveFile("GUI_MaxHP_LevelsConfiguration"), before);
  EXPECT_NE(game.content->Gameplay->SpawnInterval, 0.5f);  // not even the Normal field
  // Cancel reloads the console, so the form is filled again from the configuration, which was not
  // touched.
  ClickButton("Cancel");
  runner->RunFrames(2);
  EXPECT_EQ(game.Engine().Scenes().ActiveName(), ConsoleScene::NAME);
  EXPECT_EQ(game.content->Levels->MaxHP, hp);
  EXPECT_EQ(Row<Types::IntType>("MaxHP")->valueInput->text(), std::to_string(hp));
  EXPECT_FALSE(game.Scene().Find("WarningPanel")->ActiveSelf());

  // Changed and changed back counts as unchanged: the save goes straight through.
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, std::to_string(hp + 1));
  // What counts is the value at the time of saving compared with the stored one, not whether the
  // row was edited. Hence no warning and a direct return to the game.
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, std::to_string(hp));
  ClickButton("Save");
  EXPECT_FALSE(game.Scene().Find("WarningPanel")->ActiveSelf());
  runner->RunFrames(2);
  EXPECT_EQ(game.Engine().Scenes().ActiveName(), "Main");
}

TEST_F(ConsoleScreenTest, ClearAndSaveDropsTheProgressAndSavesTheConflictField) {
  StartGame();
  ClickDev();
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, "9");
  ClickButton("Save");
  // This answer to the warning both deletes the progress file and completes the save.
  ClickButton("Clear and save");
  EXPECT_FALSE(game.data.Has("kivpp"));
  EXPECT_EQ(SaveFile("GUI_MaxHP_LevelsConfiguration"), R"({"value":9})");
  runner->RunFrames(2);
  EXPECT_EQ(game.Engine().Scenes().ActiveName(), "Main");
  // The new level starts with the saved 9, so the value reached the game and not just the file.
  EXPECT_EQ(game.CurrentLevel().CastleHP(), 9);
}

// The value is checked before anything is deleted: a refused one keeps the
// progress file, the stored value and the field, and the panel says why.
TEST_F(ConsoleScreenTest, ClearAndSaveWithARefusedValueDeletesNothing) {
  StartGame();
  ClickDev();
  const std::string progress = game.FileText();
  ASSERT_FALSE(progress.empty());
  const std::string stored = SaveFile("GUI_MaxHP_LevelsConfiguration");
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, "0");
  ClickButton("Save");
  ASSERT_TRUE(game.Scene().Find("WarningPanel")->ActiveSelf());
  ClickButton("Clear and save");
  EXPECT_EQ(game.FileText(), progress);
  EXPECT_EQ(SaveFile("GUI_MaxHP_LevelsConfiguration"), stored);
  EXPECT_EQ(game.content->Levels->MaxHP, 3);
  runner->RunFrames(2);
  EXPECT_EQ(game.Engine().Scenes().ActiveName(), ConsoleScene::NAME);  // stays to be fixed
  const std::string said = Console().warningMessage->text;
  EXPECT_NE(said.find("Nothing was deleted or saved"), std::string::npos) << said;
  EXPECT_NE(said.find("Max HP 0 is refused: MaxHP must be positive, is 0"), std::string::npos)
      << said;
}

// The panel names what is really in the way: a saved level by its name, or
// the progress alone when no level is saved.
TEST_F(ConsoleScreenTest, TheConflictPanelNamesWhatIsInTheWay) {
  StartGame();
  ClickDev();
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, "9");
  ClickButton("Save");
  GUIConfig& console = Console();
  EXPECT_EQ(console.warningTitle->text, "Progress in the way");
  EXPECT_NE(console.warningMessage->text.find("Changed: Max HP 3 \xE2\x86\x92 9."),
            std::string::npos)
      << console.warningMessage->text;
  EXPECT_NE(console.warningMessage->text.find("No level in progress is saved"), std::string::npos)
      << console.warningMessage->text;
  EXPECT_EQ(console.warningMessage->text.find("saved ("), std::string::npos);

  PlayerProgress progress = game.FileProgress();
  progress.IsLevelSaved = true;
  progress.GameData = std::make_shared<GameData>("Level_B", 2, 5, 0);
  game.WriteProgress(progress);
  ClickButton("Cancel");
  runner->RunFrames(2);
  TypeInto(Row<Types::IntType>("MaxHP")->valueInput, "9");
  ClickButton("Save");
  EXPECT_EQ(Console().warningTitle->text, "Saved level in the way");
  EXPECT_NE(Console().warningMessage->text.find("(Level_B) does not fit the change"),
            std::string::npos)
      << Console().warningMessage->text;
}

// Import takes the code shown in its row, typed and not yet saved.
TEST_F(ConsoleScreenTest, ImportTakesTheCodeTypedIntoItsRow) {
  PlayerProgress played;
  played.Level = 4;
  played.globalLevelDoneCount = 4;
  played.TutorialDone = true;
  const std::string code = ProgressCode::Encode(played);
  StartGame();
  ClickDev();
  ASSERT_EQ(game.FileProgress().Level, 0);
  TypeInto(Row<Types::StringType>("PlayerProgressCode")->valueInput, code);
  ClickButton("Import Progress");
  EXPECT_EQ(game.FileProgress().Level, 4);
  EXPECT_TRUE(game.FileProgress().TutorialDone);
}

// Export writes the code to a file of its own and shows it in its row; the
// log's shared file stays as the log's Share wrote it, and no log line (the
// log is uploaded) holds the code.
TEST_F(ConsoleScreenTest, ExportWritesItsOwnFileAndShowsTheCodeInItsRow) {
  PlayerProgress played;
  played.Level = 2;
  played.globalLevelDoneCount = 2;
  game.WriteProgress(played);
  StartGame();
  ClickDev();
  ClickButton("Log");
  ClickButton("Share");
  const std::string sharedLog = game.data.Read(engine::Share::FILE_NAME);
  ClickButton("Close");
  ClickButton("Export Progress");
  const std::string code = game.data.Read(GameplayConfiguration::PROGRESS_CODE_FILE);
  ASSERT_EQ(code.rfind(ProgressCode::PREFIX, 0), 0u) << code;
  std::string problem;
  auto decoded = ProgressCode::Decode(code, PlayerProgress(), problem);
  ASSERT_TRUE(decoded) << problem;
  EXPECT_EQ(decoded->Level, 2);
  EXPECT_EQ(game.data.Read(engine::Share::FILE_NAME), sharedLog);
  EXPECT_EQ(Row<Types::StringType>("PlayerProgressCode")->valueInput->text(), code);
  for (const Log& entry : GUIConfigSceneManager::Instance()->LOG())
    EXPECT_EQ(entry.LogString.find(code), std::string::npos) << entry.LogString;
}

// The methods that destroy data ask on their button first; a second tap runs
// them and the button says what they did; a question left alone lapses.
TEST_F(ConsoleScreenTest, ADestructiveMethodAsksFirstAndSaysWhatItDid) {
  StartGame();
  ClickDev();
  auto level = [] { return PlayerProgressHelper::ReadPlayerProgress().Level; };
  auto shownStartingWith = [this](const std::string& start) {
    for (auto* text : game.Scene().FindObjectsOfType<engine::ui::Text>())
      if (text->gameObject().ActiveInHierarchy() && text->text.rfind(start, 0) == 0) return true;
    return false;
  };
  const int before = level();
  ClickButton("Skip To Next Level");
  EXPECT_EQ(level(), before) << "the first tap only asks";
  ClickButton("Count this level as won? Tap again");
  EXPECT_EQ(level(), before + 1);
  EXPECT_TRUE(shownStartingWith("level " + std::to_string(before + 1) + " counted as won"));

  ClickButton("Reset To First Level");
  runner->RunSeconds(Types::MethodType::ASK_SECONDS + 0.5);
  ASSERT_NE(Named("Reset To First Level"), nullptr) << "the question lapsed";
  ClickButton("Reset To First Level");
  EXPECT_EQ(level(), before + 1) << "a lapsed question is asked again, not run";
  ClickButton("Go back to level 1? Tap again");
  EXPECT_EQ(level(), 0);
  EXPECT_NE(Named("progress reset to level 1"), nullptr);
  runner->RunSeconds(Types::MethodType::SAID_SECONDS + 0.5);
  EXPECT_NE(Named("Reset To First Level"), nullptr) << "then the name again";

  ASSERT_TRUE(game.data.Has("kivpp"));
  ClickButton("Clear All Game Files");
  EXPECT_TRUE(game.data.Has("kivpp")) << "the first tap only asks";
  ClickButton("Delete the progress and settings? Tap again");
  EXPECT_FALSE(game.data.Has("kivpp"));
  EXPECT_NE(Named("All data cleared!"), nullptr);
}

TEST_F(ConsoleScreenTest, TheLogViewListsSortsAndShares) {
  StartGame();
  engine::Log::Warning("a warning from the game");
  ClickDev();
  ClickButton("Log");
  ASSERT_TRUE(game.Scene().Find("Console")->ActiveSelf());
  // The stored log's bound, said where the list is.
  EXPECT_EQ(game.Scene().Find("LogBound")->GetComponentInChildren<engine::ui::Text>()->text,
            "showing the newest 5,000");
  const auto& captured = GUIConfigSceneManager::Instance()->LOG();
  ASSERT_GE(captured.size(), 1u);
  GUIConfig& console = Console();
  ASSERT_EQ(console.ShownLogs().size(), captured.size());
  EXPECT_EQ(console.ShownLogs().front(), captured.front());  // oldest first
  auto* rows = game.Scene().FindObjectOfType<engine::ui::RecyclingList>();
  ASSERT_FALSE(rows->ShownRows().empty());
  EXPECT_EQ(rows->ShownRows().front().index, 0);

  // The drop-down's second option: newest first.
  auto* sort = game.Scene().FindObjectOfType<engine::ui::Dropdown>();
  EventSystem::Current()->Click(sort->gameObject());
  ASSERT_TRUE(sort->IsExpanded());
  EventSystem::Current()->Click(*sort->Items()[1]);
  EXPECT_EQ(sort->Value(), 1);
  EXPECT_EQ(console.ShownLogs().front(), captured.back());

  ClickButton("Share");
  const std::string shared = game.data.Read(engine::Share::FILE_NAME);
  // The entries as ShareText writes them, but for the first header's line
  // feed: the shared text starts with the first entry.
  EXPECT_EQ("\n" + shared, GUIConfig::ShareText({captured.begin(), captured.end()}));
  EXPECT_EQ(shared.rfind("[", 0), 0u) << shared.substr(0, 40);
  EXPECT_NE(shared.find("\n[Warning ("), std::string::npos);
  EXPECT_NE(shared.find(")]:a warning from the game"), std::string::npos);
  auto* message = game.Scene().Find("ShareMessage")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(message->text, "Saved to " + game.data.File(engine::Share::FILE_NAME));

  ClickButton("Close");
  EXPECT_FALSE(game.Scene().Find("Console")->ActiveSelf());
}

TEST_F(ConsoleScreenTest, TheFormScrollsUnderAFingerDrag) {
  StartGame();
  ClickDev();
  auto* form = game.Scene().Find("Form")->GetComponent<engine::ui::ScrollRect>();
  const float before = form->Content()->AnchoredPosition().y;
  // The drag starts in the middle of the form, on top of its rows, so it also tests that a row
  // does not swallow it.
  const engine::Vec2 start = form->Viewport()->ScreenRect().center();
  runner->Press(start, true);
  runner->RunFrame();
  // Ten steps of 30 make 300 in all, spread over frames like a real drag instead of one jump.
  for (int step = 1; step <= 10; ++step) {
    runner->Move(start + engine::Vec2(0, 30.0f * step), true);
    runner->RunFrame();
  }
  runner->Release(start + engine::Vec2(0, 300), true);
  runner->RunFrame();
  // Asks for 200 of the 300, which leaves room for movement that does not reach the content.
  EXPECT_GT(form->Content()->AnchoredPosition().y, before + 200);  // the rows moved up with it
  // The press became a drag: no row under the finger took it as a tap.
  EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
}

TEST_F(ConsoleScreenTest, GoToGameLoadsTheSceneTheSettingsName) {
  StartGame();
  ClickDev();
  ClickButton("Game");
  runner->RunFrames(2);
  // "Main" is the MainScene of the settings. The DEV button, hidden while the console is open, has
  // to be back.
  EXPECT_EQ(game.Engine().Scenes().ActiveName(), "Main");
  EXPECT_TRUE(GUIConfigSceneManager::Instance()->OverlayButton()->ActiveSelf());
}

}  // namespace
}  // namespace consoletest
