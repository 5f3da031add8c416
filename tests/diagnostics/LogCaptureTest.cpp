// Capture of the engine log by the console manager. Sections, in order:
//   Capture and file    start-up, stored fields, file time, the previous run first
//   Appends             in place, a file changed behind the log, a torn append
//   The bound           five hundred past the bound before a trim
//   The manager         one per run, capture while enabled
//   Bad files           a damaged file set aside, an unreadable one left alone
//   Overlay button      the console's button and the scene rule
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devconsole/GUIConfigSceneManager.h"
#include "diagnostics/LogSave.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/FileError.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchDir.h"

using KIVExtensions::ConfigGUI::GUIConfigSceneManager;
using KIVExtensions::ConfigGUI::JsonDateTime;
using KIVExtensions::ConfigGUI::LogSave;
using CapturedLog = KIVExtensions::ConfigGUI::Log;
using engine::LogType;
using testsupport::FileSizeLimit;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int64_t kNewYear2024 = 133485408000000000;  // 2024-01-01 00:00:00 UTC

// A stored log of `count` entries "old 0", "old 1", ... as the game writes it.
std::string OldLog(size_t count) {
  std::string text = "{\"Logs\":[";
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += CapturedLog(LogType::Log, JsonDateTime(int64_t(i)), "old " + std::to_string(i), "")
                .ToJson();
  }
  return text + "]}";
}

class LogCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(data_.Path());
    engine::Paths::SetResourcesPath(content_.Path());
    content_.Write("HttpsLogSenderSettings.json",
                   R"({"Enabled":false,"ServerAddress":"","GameGUID":"g"})");
  }
  void TearDown() override {
    engine_.reset();
    engine::Paths::SetPersistentDataPath("");
    engine::Paths::SetResourcesPath("");
    engine::Log::SetMirrorToStderr(true);
  }

  // A run of the game: a fresh engine whose "Main" scene holds the manager.
  GUIConfigSceneManager& Start() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->Scenes().Register("Main", [](engine::Scene& s) {
      s.CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
      GUIConfigSceneManager::Create(s);
    });
    engine_->Scenes().LoadSceneNow("Main");
    Frames(1);
    auto* manager = GUIConfigSceneManager::Instance();
    if (!manager) throw std::runtime_error("no manager after the Main scene loaded");
    return *manager;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(kStep);
  }
  std::string Stored() const { return data_.Read(LogSave::fileName); }
  // Which file is at the log's path: an append keeps it, a whole rewrite
  // replaces it.
  ino_t StoredFile() const {
    struct stat st;
    if (::stat(data_.File(LogSave::fileName).c_str(), &st) != 0)
      throw std::runtime_error("no log file");
    return st.st_ino;
  }
  std::vector<std::string> StoredTexts() const {
    std::vector<std::string> out;
    for (const auto& log : LogSave::Parse(Stored(), "stored")) out.push_back(log.LogString);
    return out;
  }
  static std::vector<std::string> Texts(const std::deque<CapturedLog>& logs) {
    std::vector<std::string> out;
    for (const auto& log : logs) out.push_back(log.LogString);
    return out;
  }

  testsupport::ScratchDir data_;
  testsupport::ScratchDir content_;
  std::unique_ptr<engine::Engine> engine_;
};

// ---- Capture and file -------------------------------------------------------

TEST_F(LogCaptureTest, StartUpLeavesAReadableFile) {
  const std::string oneEntry =
      R"({"Logs":[{"Date":{"value":133485408000000000},"LogType":3,"LogString":"All data cleared!","StackTrace":""}]})";
  struct Case {
    const char* name;
    bool fileExists;
    std::string before;
    std::string after;
    size_t entries;
  };
  const std::vector<Case> cases = {
      {"first run", false, "", R"({"Logs":[]})", 0},
      {"empty file", true, "", R"({"Logs":[]})", 0},
      {"no Logs member", true, "{}", R"({"Logs":[]})", 0},
      {"stored entry", true, oneEntry, oneEntry, 1},
      // Readable but not as the game writes it: rewritten, so appends land right.
      {"byte-order mark", true, "\xEF\xBB\xBF" + oneEntry, oneEntry, 1},
      {"trailing line break", true, oneEntry + "\n", oneEntry, 1},
      {"spaces", true, R"({ "Logs": [ ] })", R"({"Logs":[]})", 0},
      {"escaped letter", true,
       R"({"Logs":[{"Date":{"value":133485408000000000},"LogType":3,"LogString":"\u0041ll data cleared!","StackTrace":""}]})",
       oneEntry, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    std::filesystem::remove(data_.File(LogSave::fileName));
    if (c.fileExists) data_.Write(LogSave::fileName, c.before);
    GUIConfigSceneManager& manager = Start();
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(manager.LOG().size(), c.entries);
  }
}

TEST_F(LogCaptureTest, MessagesAreStoredWithTypeTimeTextAndTrace) {
  GUIConfigSceneManager& manager = Start();
  manager.SetClock([] { return JsonDateTime(kNewYear2024); });

  manager.HandleLog("All data cleared!", "", LogType::Log);
  EXPECT_EQ(
      Stored(),
      R"({"Logs":[{"Date":{"value":133485408000000000},"LogType":3,"LogString":"All data cleared!","StackTrace":""}]})");

  // Through the engine's own log stream, each type keeps its number; an
  // exception keeps its text and trace apart.
  engine::Log::Warning("Low on arrows");
  engine::Log::Exception("Grid is empty", "GridManager::EliminationSeq\nGameManager::Update");
  engine::Log::Error("say \"hi\"\nand \xff go");
  ASSERT_EQ(manager.LOG().size(), 4u);
  const CapturedLog& warning = manager.LOG()[1];
  EXPECT_EQ(warning.LogType, LogType::Warning);
  EXPECT_EQ(warning.Date.value, kNewYear2024);
  EXPECT_EQ(warning.LogString, "Low on arrows");
  const CapturedLog& exception = manager.LOG()[2];
  EXPECT_EQ(exception.LogType, LogType::Exception);
  EXPECT_EQ(exception.LogString, "Grid is empty");
  EXPECT_EQ(exception.StackTrace, "GridManager::EliminationSeq\nGameManager::Update");
  EXPECT_NE(Stored().find(R"("LogType":2,"LogString":"Low on arrows")"), std::string::npos);

  // The file reads back as what is in memory; a byte that is not UTF-8 is
  // replaced rather than breaking the save.
  auto reread = LogSave::Parse(Stored(), "stored");
  ASSERT_EQ(reread.size(), 4u);
  EXPECT_EQ(reread[2], exception);
  EXPECT_EQ(reread[3].LogString, "say \"hi\"\nand \xEF\xBF\xBD go");
  EXPECT_EQ(reread[3].LogType, LogType::Error);
}

TEST_F(LogCaptureTest, FileTimeCountMatchesTheCalendar) {
  using namespace std::chrono;
  auto newYear = JsonDateTime::DateTime(sys_days(year(2024) / January / 1));
  EXPECT_EQ(JsonDateTime::FromDateTime(newYear).value, kNewYear2024);
  EXPECT_EQ(JsonDateTime(kNewYear2024).ToDateTime(), newYear);
  // The count starts in 1601, long before system_clock's nanoseconds reach.
  EXPECT_EQ(JsonDateTime(0).ToDateTime(),
            JsonDateTime::DateTime(sys_days(year(1601) / January / 1)));
}

TEST_F(LogCaptureTest, EntriesOfThePreviousRunComeFirst) {
  Start();
  engine::Log::Info("first run, one");
  engine::Log::Warning("first run, two");
  Start();  // a restart: new engine, new manager, same data folder
  engine::Log::Info("second run");
  const std::vector<std::string> expected = {"first run, one", "first run, two", "second run"};
  EXPECT_EQ(Texts(GUIConfigSceneManager::Instance()->LOG()), expected);
  std::vector<std::string> stored;
  for (const auto& log : LogSave::Parse(Stored(), "stored")) stored.push_back(log.LogString);
  EXPECT_EQ(stored, expected);
}

// ---- Appends ----------------------------------------------------------------

TEST_F(LogCaptureTest, CapturesAreAppendedToTheFileInPlace) {
  auto entry = [](const char* text, LogType type, const char* trace) {
    return CapturedLog(type, JsonDateTime(kNewYear2024), text, trace).ToJson();
  };
  GUIConfigSceneManager& manager = Start();
  manager.SetClock([] { return JsonDateTime(kNewYear2024); });
  const ino_t file = StoredFile();

  manager.HandleLog("one", "", LogType::Log);
  EXPECT_EQ(Stored(), "{\"Logs\":[" + entry("one", LogType::Log, "") + "]}");
  manager.HandleLog("two", "at Grid", LogType::Warning);
  const std::string two = "{\"Logs\":[" + entry("one", LogType::Log, "") + "," +
                          entry("two", LogType::Warning, "at Grid") + "]}";
  EXPECT_EQ(Stored(), two);
  EXPECT_EQ(StoredFile(), file);

  // A restart reads the file and leaves it be; captures go on appending.
  Start().SetClock([] { return JsonDateTime(kNewYear2024); });
  EXPECT_EQ(Stored(), two);
  GUIConfigSceneManager::Instance()->HandleLog("three", "", LogType::Error);
  EXPECT_EQ(Stored(),
            two.substr(0, two.size() - 2) + "," + entry("three", LogType::Error, "") + "]}");
  EXPECT_EQ(StoredFile(), file);
}

TEST_F(LogCaptureTest, FileChangedBehindTheLogIsRewrittenFromMemory) {
  GUIConfigSceneManager& manager = Start();
  engine::Log::Info("first");
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"removed", [&] { std::filesystem::remove(data_.File(LogSave::fileName)); }},
      {"cut short", [&] { data_.Write(LogSave::fileName, Stored().substr(0, 20)); }},
      {"emptied", [&] { data_.Write(LogSave::fileName, ""); }},
      {"written by another tool", [&] { data_.Write(LogSave::fileName, R"({ "Logs": [ ] })"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    engine::Log::Info(std::string("after ") + c.name);
    EXPECT_EQ(StoredTexts(), Texts(manager.LOG()));
  }
  EXPECT_EQ(manager.LOG().size(), cases.size() + 1);
}

TEST_F(LogCaptureTest, TornAppendIsRewrittenByTheNextCaptureOrSetAsideAtTheNextStart) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "the game stops" : "the game goes on");
    engine_.reset();
    std::filesystem::remove(data_.File(LogSave::fileName));
    std::filesystem::remove(data_.File(std::string(LogSave::fileName) + ".corrupt"));
    GUIConfigSceneManager* manager = &Start();
    manager->HandleLog("one", "", LogType::Log);
    {
      // The disk takes a few bytes of the next entry, then no more.
      FileSizeLimit limit(Stored().size() + 5);
      EXPECT_THROW(manager->HandleLog("two", "", LogType::Log), engine::FileError);
    }
    const std::string torn = Stored();
    EXPECT_THROW(LogSave::Parse(torn, "torn"), std::runtime_error);
    EXPECT_EQ(Texts(manager->LOG()), (std::vector<std::string>{"one", "two"}));

    if (restart) {
      manager = &Start();
      EXPECT_EQ(data_.Read(std::string(LogSave::fileName) + ".corrupt"), torn);
      EXPECT_EQ(Texts(manager->LOG()), (std::vector<std::string>{"one"}))
          << "the entries before the cut are kept";
    }
    manager->HandleLog("three", "", LogType::Log);
    EXPECT_EQ(StoredTexts(), Texts(manager->LOG()));
    EXPECT_EQ(manager->LOG().back().LogString, "three");
  }
}

// ---- The bound --------------------------------------------------------------

TEST_F(LogCaptureTest, TheFileRunsFiveHundredPastTheBoundBeforeItIsTrimmed) {
  // At start-up the newest entries are kept in memory; the file is trimmed
  // only once it is past the slack.
  struct Case {
    size_t stored;
    bool rewritten;
  };
  const Case cases[] = {
      {LogSave::MAX_LOGS + 1, false},
      {LogSave::MAX_FILE_LOGS, false},
      {LogSave::MAX_FILE_LOGS + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine_.reset();
    const std::string before = OldLog(c.stored);
    data_.Write(LogSave::fileName, before);
    GUIConfigSceneManager& manager = Start();
    ASSERT_EQ(manager.LOG().size(), LogSave::MAX_LOGS);
    EXPECT_EQ(manager.LOG().front().LogString,
              "old " + std::to_string(c.stored - LogSave::MAX_LOGS));
    if (c.rewritten)
      EXPECT_EQ(StoredTexts(), Texts(manager.LOG()));
    else
      EXPECT_EQ(Stored(), before);
  }

  // A file one short of the slack takes one more in place; the capture after
  // that rewrites it with the newest entries, and appending starts again.
  engine_.reset();
  data_.Write(LogSave::fileName, OldLog(LogSave::MAX_FILE_LOGS - 1));
  GUIConfigSceneManager& manager = Start();
  const ino_t file = StoredFile();
  engine::Log::Info("new 0");
  EXPECT_EQ(StoredFile(), file);
  std::vector<std::string> stored = StoredTexts();
  ASSERT_EQ(stored.size(), LogSave::MAX_FILE_LOGS);
  EXPECT_EQ(stored.front(), "old 0");
  EXPECT_EQ(stored.back(), "new 0");

  engine::Log::Info("new 1");
  EXPECT_NE(StoredFile(), file);
  ASSERT_EQ(manager.LOG().size(), LogSave::MAX_LOGS);
  EXPECT_EQ(manager.LOG().front().LogString,
            "old " + std::to_string(LogSave::MAX_FILE_LOGS - LogSave::MAX_LOGS + 1));
  EXPECT_EQ(StoredTexts(), Texts(manager.LOG()));

  const ino_t trimmed = StoredFile();
  engine::Log::Info("new 2");
  EXPECT_EQ(StoredFile(), trimmed);
  EXPECT_EQ(StoredTexts().size(), LogSave::MAX_LOGS + 1);
}

// ---- The manager ------------------------------------------------------------

TEST_F(LogCaptureTest, LoadingMainAgainKeepsOneManagerAndOneCapturePerMessage) {
  GUIConfigSceneManager& first = Start();
  engine_->Scenes().LoadScene("Main");
  Frames(2);
  engine_->Scenes().LoadScene("Main");
  Frames(2);

  EXPECT_EQ(GUIConfigSceneManager::Instance(), &first);
  size_t managers = 0, buttons = 0;
  engine_->Scenes().ForEachScene([&](engine::Scene& s) {
    managers += s.FindObjectsOfType<GUIConfigSceneManager>(true).size();
    for (auto* root : s.RootObjects())
      buttons += root->FindChild(GUIConfigSceneManager::OVERLAY_BUTTON_NAME) ? 1 : 0;
  });
  EXPECT_EQ(managers, 1u);
  EXPECT_EQ(buttons, 1u);

  engine::Log::Info("after two reloads");
  EXPECT_EQ(Texts(first.LOG()), std::vector<std::string>{"after two reloads"});
}

TEST_F(LogCaptureTest, CaptureFollowsTheManagersEnabledState) {
  GUIConfigSceneManager& manager = Start();
  manager.SetEnabled(false);
  engine::Log::Info("while disabled");
  manager.SetEnabled(true);
  manager.SetEnabled(false);
  manager.SetEnabled(true);
  engine::Log::Info("enabled again");
  EXPECT_EQ(Texts(manager.LOG()), std::vector<std::string>{"enabled again"});
}

// ---- Bad files --------------------------------------------------------------

TEST_F(LogCaptureTest, DamagedFileIsMovedAsideAndTheEntriesBeforeTheDamageAreKept) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;  // part of the warning
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"Logs\":[{\"Date\":", "not valid JSON", {}},
      {"not an object", "[1,2]", "expected an object", {}},
      {"Logs not a list", R"({"Logs":5})", "\"Logs\" must be a list", {}},
      {"unknown log type",
       R"({"Logs":[{"LogType":3,"LogString":"a"},{"LogType":9}]})",
       "Logs[1].LogType",
       {"a"}},
      {"text not a string", R"({"Logs":[{"LogString":7}]})", "Logs[0].LogString", {}},
      {"a number no type can hold",
       R"({"Logs":[{"LogString":"a"},{"LogString":"b"},{"Date":{"value":1e400}}]})",
       "not valid JSON",
       {"a", "b"}},
  };
  std::vector<std::string> warnings;
  int listener = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == LogType::Warning) warnings.push_back(m.text);
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    warnings.clear();
    engine_.reset();
    data_.Write(LogSave::fileName, c.text);
    GUIConfigSceneManager& manager = Start();

    // Earlier corrupt files stay: each one gets its own name.
    std::string aside =
        std::string(LogSave::fileName) + ".corrupt" + (i ? "." + std::to_string(i + 1) : "");
    ASSERT_TRUE(data_.Has(aside)) << aside;
    EXPECT_EQ(data_.Read(aside), c.text);
    EXPECT_EQ(Texts(manager.LOG()), c.kept);
    EXPECT_EQ(StoredTexts(), c.kept);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(aside), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
  }
  engine::Log::Unsubscribe(listener);
}

// A log file that cannot be read at all is left as it is: the run logs in
// memory and never writes over it.
TEST_F(LogCaptureTest, AFileThatCannotBeReadIsLeftAsItIs) {
  engine_.reset();
  std::filesystem::create_directory(data_.File(LogSave::fileName));
  std::vector<std::string> warnings;
  int listener = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == LogType::Warning) warnings.push_back(m.text);
  });
  GUIConfigSceneManager& manager = Start();
  engine::Log::Unsubscribe(listener);
  EXPECT_NO_THROW(manager.HandleLog("kept in memory", "", LogType::Log));
  EXPECT_EQ(Texts(manager.LOG()), (std::vector<std::string>{"kept in memory"}));
  EXPECT_TRUE(std::filesystem::is_directory(data_.File(LogSave::fileName)));
  EXPECT_FALSE(data_.Has(std::string(LogSave::fileName) + ".corrupt"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("left as it is"), std::string::npos) << warnings[0];
}

// ---- Overlay button ---------------------------------------------------------

TEST_F(LogCaptureTest, OverlayButtonOpensTheConsoleAndHidesThere) {
  GUIConfigSceneManager& manager = Start();
  engine::GameObject* overlay = manager.OverlayButton();
  ASSERT_NE(overlay, nullptr);
  auto* button = overlay->GetComponentInChildren<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(overlay->ActiveSelf());
  auto click = [&] { return engine::ui::EventSystem::Current()->Click(button->gameObject()); };

  // While the console scene is not part of the game, a tap on the button
  // reports the loader's error and the game scene stays.
  EXPECT_EQ(click(), &button->gameObject());
  Frames(2);
  EXPECT_EQ(engine_->Scenes().ActiveName(), "Main");
  EXPECT_TRUE(overlay->ActiveSelf());
  ASSERT_FALSE(manager.LOG().empty());
  EXPECT_EQ(manager.LOG().back().LogType, LogType::Error);
  EXPECT_NE(manager.LOG().back().LogString.find(GUIConfigSceneManager::SETTINGS_SCENE),
            std::string::npos);

  engine_->Scenes().Register(GUIConfigSceneManager::SETTINGS_SCENE, [](engine::Scene& s) {
    s.CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
  });
  EXPECT_EQ(click(), &button->gameObject());
  Frames(1);
  EXPECT_EQ(engine_->Scenes().ActiveName(), GUIConfigSceneManager::SETTINGS_SCENE);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(click(), nullptr);  // hidden: nothing to tap in the console

  // Back to the scene the console's settings name.
  content_.Write("GUIConfigSO.json", R"({"MainScene":"Main"})");
  manager.GoToGame();
  Frames(1);
  EXPECT_EQ(engine_->Scenes().ActiveName(), "Main");
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(manager.OverlayButton(), overlay);  // it survived both loads with the manager
}

}  // namespace
