/*
 * Turns a command line into a prepared run, then serves that run. Prepare parses the options and
 * loads the content; a tuning or balance job runs to its end there and gives its status, while a
 * game gets an engine, its settings and its first scene. HeadlessLoop and the text queries work on
 * that engine, so they may be used only after Prepare has returned RUN. The queries answer in
 * short plain strings, and those that need the turn or level state share one TurnWatch, made by
 * whichever of them is called first.
 */
#include "app/program/GameProgram.h"

#include <algorithm>
#include <cstdio>
#include <glm/glm.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/BalanceReport.h"
#include "app/bots/BoardDump.h"
#include "app/bots/LevelTuner.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "app/templates/ScreenTemplates.h"
#include "app/templates/SettingsTemplates.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "devconsole/GUIConfigStorage.h"
#include "diagnostics/StartupLog.h"
#include "enemies/ColorMark.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/storage/FileError.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/GUIGameplay.h"
#include "ui/GUIManager.h"
#include "ui/GUIScreen.h"
#include "ui/LevelCards.h"

namespace {

// The headless run: the play tools, then a frame.
class HeadlessFrames : public engine::FrameLoop {
 public:
  // Keeps a reference to the program and the bare stop pointer, so both must outlive the loop. A
  // null stop means there is no outside flag to watch.
  HeadlessFrames(GameProgram& program, const bool* stop) : program_(program), stop_(stop) {}

  bool SetUp(std::string*) override {
    engine::Engine& engine = program_.GetEngine();
    const LaunchOptions& options = program_.Options();
    // The runner and the watch come first because the dump and the player below are built on them.
    runner_ = std::make_unique<engine::HeadlessRunner>(engine);
    // All three tools read the watch; a plain headless run goes without one.
    if (options.autoplay || options.taps || options.dumpBoard)
      watch_ = std::make_unique<TurnWatch>(engine);
    if (options.dumpBoard) dump_ = std::make_unique<BoardDump>(*watch_, program_.Out());
    // Autoplay wins when taps are given as well, since there is one player per run.
    if (options.autoplay) {
      player_ = AutoPlayer::Bot(*runner_, *watch_, *options.autoplay, program_.Out());
    } else if (options.taps) {
      std::vector<engine::Vec2Int> cells;
      for (const auto& cell : *options.taps) cells.emplace_back(cell.first, cell.second);
      player_ = AutoPlayer::Script(*runner_, *watch_, std::move(cells));
    }
    return true;
  }

  bool Frame(double) override {
    const LaunchOptions& options = program_.Options();
    // The stop and quit tests come before any work, so a request made during one frame keeps the
    // next from starting.
    if ((stop_ && *stop_) || program_.GetEngine().QuitRequested()) return false;
    // Compared before the frame runs: with a limit of 3, frames start at counts 0, 1 and 2, and
    // the call at 3 ends the run. A limit of 0 runs none.
    if (options.frames && runner_->FramesRun() >= *options.frames) return false;
    // The player acts ahead of the frame, so that frame already shows what it did; a false from
    // Step ends the whole run.
    if (player_ && !player_->Step()) return false;
    runner_->RunFrame();
    return true;
  }

  // The end of the run, whatever ended it, is the application quitting.
  void ShutDown() override { program_.GetEngine().SendApplicationQuit(); }

 private:
  GameProgram& program_;
  const bool* stop_;
  // Members are destroyed from last to first, so the player and the dump go before the watch and
  // the runner they were given. Keep this order.
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::unique_ptr<TurnWatch> watch_;
  std::unique_ptr<BoardDump> dump_;
  std::unique_ptr<AutoPlayer> player_;
};

}  // namespace

GameProgram::GameProgram(std::string name, std::ostream& out, std::ostream& err)
    : name_(std::move(name)), out_(out), err_(err) {}

GameProgram::~GameProgram() = default;

// Returns the exit status for bad input, so a caller can report and leave in one statement. The
// usage text is added only when the command line itself is at fault.
int GameProgram::Fail(const std::string& message, bool usage) {
  err_ << name_ << ": " << message << "\n";
  if (usage) err_ << LaunchOptions::Usage(name_);
  return 2;
}

// RUN tells the caller to go on; another value is the exit status to end with. RUN must therefore
// differ from the 0 and 2 returned below, or asking for help would start a game.
int GameProgram::Prepare(const std::vector<std::string>& args) {
  const int status = ReadOptions(args);
  return status == RUN ? Load() : status;
}

int GameProgram::ReadOptions(const std::vector<std::string>& args) {
  std::string error;
  if (!options_.Parse(args, error)) return Fail(error, true);
  if (options_.help) {
    out_ << LaunchOptions::Usage(name_);
    return 0;
  }

  // Set before the content check, which reads ResourcesPath() and so must see the folder chosen on
  // the command line.
  if (options_.contentDir) engine::Paths::SetResourcesPath(*options_.contentDir);
  if (options_.checkContent)
    return ContentLoader::CheckContent(engine::Paths::ResourcesPath(), out_);

  // Set before Load, which creates the data folder and clears old temporaries in it.
  if (options_.dataDir) engine::Paths::SetPersistentDataPath(*options_.dataDir);
  return RUN;
}

int GameProgram::Load() {
  // Until the console manager captures the log, its messages are held for it.
  KIVExtensions::ConfigGUI::StartupLog::Begin();
  try {
    engine::Paths::PersistentDataPath();  // created now, so a bad folder stops us before play
  } catch (const engine::FileError& e) {
    return Fail(std::string("cannot use the data folder: ") + e.what(), false);
  }
  // A kill during an atomic write leaves its temporary behind; nothing else
  // would ever remove it. The game saves into the data folder and the
  // console's value folders.
  std::vector<std::string> saveFolders = {engine::Paths::PersistentDataPath()};
  // A value folder that does not exist yet is passed over, as it can hold no leftovers.
  for (const std::string& folder : KIVExtensions::ConfigGUI::GUIConfigStorage::ValueFolders())
    if (engine::Files::IsDirectory(folder)) saveFolders.push_back(folder);
  for (const std::string& folder : saveFolders) {
    // Each folder has its own try, so one that cannot be cleaned is logged and the others still
    // get their turn. Unlike an unusable data folder, this does not stop the run.
    try {
      for (const std::string& name : engine::Files::RemoveStaleTemporaries(folder))
        engine::Log::Info("Removed '" + name + "' from " + folder +
                          ", left by an interrupted save");
    } catch (const engine::FileError& e) {
      engine::Log::Warning(std::string("Stale temporary files not removed: ") + e.what());
    }
  }

  loader_ =
      std::make_unique<ContentLoader>(ContentLoader::FromFolder(engine::Paths::ResourcesPath()));
  if (!loader_->Ok()) {
    err_ << name_ << ": the content in " << engine::Paths::ResourcesPath() << " has problems:\n";
    // Every problem is listed before giving up, so content can be mended in one go rather than one
    // error per run.
    for (const ContentProblem& problem : loader_->Problems())
      err_ << "  " << problem.ToString() << "\n";
    return 2;
  }

  // Tuning and balance return before engine_ is made, so no scene, sound or HeadlessLoop exists
  // after them; their result becomes the program's status.
  if (options_.tune) {
    LevelTuner::Options tune;
    tune.level = *options_.tune;
    // Read without a test, so option parsing has to guarantee a target whenever tune is set.
    tune.low = options_.target->first;
    tune.high = options_.target->second;
    if (options_.bot == "skilled") tune.bot = AutoPlayer::Skill::Skilled;
    if (options_.knob) LevelTuner::ParseKnob(*options_.knob, tune.knob);
    if (options_.seeds) {
      tune.firstSeed = options_.seeds->first;
      // Both ends of the seed range count: seeds 10 to 19 give 19 - 10 + 1 = 10 runs.
      tune.runs = static_cast<int>(options_.seeds->second - options_.seeds->first) + 1;
    }
    tune.processes = options_.processes.value_or(0);
    return LevelTuner::Run(tune, loader_->Content(), engine::Paths::ResourcesPath(), out_, err_);
  }

  if (options_.balance) {
    BalanceReport::Options report;
    report.runs = *options_.balance;
    // Only the first seed is taken here; the number of runs comes from the balance option itself.
    if (options_.seeds) report.firstSeed = options_.seeds->first;
    if (options_.levels) {
      report.firstLevel = options_.levels->first;
      report.lastLevel = options_.levels->second;
    }
    // With neither word given, report.bots keeps its own default.
    if (options_.bot == "skilled")
      report.bots = {AutoPlayer::Skill::Skilled};
    else if (options_.bot == "both")
      report.bots = {AutoPlayer::Skill::Greedy, AutoPlayer::Skill::Skilled};
    report.plot = options_.plot;
    report.processes = options_.processes.value_or(0);
    return BalanceReport::Run(report, loader_->Content(), out_, err_);
  }

  // Seeded before the scene is registered and loaded, so random draws made while loading follow
  // the seed too.
  if (options_.seed) engine::Random::InitState(*options_.seed);
  // Values a tester saved in the console hold from the first level on.
  KIVExtensions::ConfigGUI::GUIConfigStorage::ApplySavedValues(
      loader_->Content()->Configurations());

  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& engine = *engine_;
  engine.SetScreenSize(options_.width, options_.height);
  MainScene::Register(engine, loader_->Content());
  // Asked after Register, which is what makes the scene names known, and before the load, so a
  // mistyped name ends in a message.
  if (!engine.Scenes().IsRegistered(options_.scene))
    return Fail("unknown scene '" + options_.scene + "'", false);

  // A simulated notch: the safe area is kept inside the screen whatever its size.
  if (options_.safeArea) {
    // The insets are copied and engine refers to the object engine_ owns, so the stored function
    // stays valid after Load returns.
    const LaunchOptions::SafeAreaInsets insets = *options_.safeArea;
    auto applySafeArea = [&engine, insets] {
      engine::ScreenState& screen = engine.Screen();
      screen.safeX = static_cast<float>(insets.left);
      screen.safeY = static_cast<float>(insets.bottom);
      // A 400 wide screen with insets of 30 and 30 leaves 340; a 50 wide one would leave -10,
      // which the max turns into 1, so the area never has a zero or negative size.
      screen.safeWidth = static_cast<float>(std::max(1, screen.width - insets.left - insets.right));
      screen.safeHeight =
          static_cast<float>(std::max(1, screen.height - insets.top - insets.bottom));
    };
    // Applied at once so the first scene is built with the notch in place, then again every frame
    // so it follows a change of screen size.
    applySafeArea();
    engine.AddFrameSystem(engine::FrameStage::Input, applySafeArea);
  }

  // Sound: the device in a window or a browser, a file when asked, silence
  // otherwise (a headless run is a tool's or a test's).
  engine::Audio& audio = engine::Audio::Current();
  // Recording is tested first, so it works in a headless or muted run as well.
  if (options_.recordSound) {
    if (!audio.OpenRecording(*options_.recordSound))
      return Fail("cannot record the sound to " + *options_.recordSound, false);
  } else if (!options_.headless && !options_.mute) {
    audio.OpenDevice();
  }

  // Loaded last, because the seed, the saved values, the safe area and the sound must be in place
  // when the scene's objects start.
  engine.Scenes().LoadSceneNow(options_.scene);
  return RUN;
}

// The flag is read again before each frame, so setting it ends the loop at the next call to Frame.
std::unique_ptr<engine::FrameLoop> GameProgram::HeadlessLoop(const bool* stopRequested) {
  return std::make_unique<HeadlessFrames>(*this, stopRequested);
}

std::string GameProgram::CellOnScreen(int x, int y) {
  if (!watch_) watch_ = std::make_unique<TurnWatch>(*engine_);
  GridManager* grid = watch_->Grid();
  // The bounds are tested before the grid is indexed, so callers may pass any numbers.
  if (!grid || x < 0 || y < 0 || x >= grid->Width() || y >= grid->Height()) return "";
  GridNode* node = (*grid)[engine::Vec2Int(x, y)];
  if (!node || !node->Enemy) return "";
  auto point = AutoPlayer::AimAt(*node->Enemy, loader_->Content()->Gameplay->InputLayerMask);
  if (!point) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %.1f", point->x, point->y);
  return text;
}

std::string GameProgram::Status() {
  // A watch made here hears only later messages, so turns and outcome cover what happened since
  // the first query that made it.
  if (!watch_) watch_ = std::make_unique<TurnWatch>(*engine_);
  // Indexed by TurnWatch::Outcome, so the words must stay in the order of that enum.
  const char* outcomes[] = {"waiting", "playing", "won", "lost"};
  std::string best;
  if (GridManager* grid = watch_->Grid()) {
    // Only the first node of the best combo is wanted, as one cell is enough to tap; with no combo
    // the part is left out.
    for (GridNode* node : grid->GetBestCombo()) {
      best = " " + std::to_string(node->X) + " " + std::to_string(node->Y);
      break;
    }
  }
  // The level from the progress: the watch may have started after the level did.
  GameManager* game = watch_->Game();
  const int level = game ? game->Progress.Level : watch_->LevelIndex();
  // Reads as level, outcome, turns, then the cell if any: "4 playing 7 2 5" is level index 4,
  // seven turns, cell (2, 5).
  return std::to_string(level) + " " + outcomes[static_cast<int>(watch_->LevelOutcome())] + " " +
         std::to_string(watch_->Turns()) + best;
}

std::string GameProgram::Board() {
  if (!watch_) watch_ = std::make_unique<TurnWatch>(*engine_);
  GridManager* grid = watch_->Grid();
  return grid ? BoardDump::Rows(*grid) : "";
}

// Answers with two counts, the enemies that should carry a colour mark and those that show the
// right one. "12 12" means all of them do, "12 11" that one is missing or wrong; no grid gives "0
// 0".
std::string GameProgram::Badges() {
  if (!watch_) watch_ = std::make_unique<TurnWatch>(*engine_);
  GridManager* grid = watch_->Grid();
  int coloured = 0, shown = 0;
  for (GridNode* node : grid ? grid->GridToList() : std::vector<GridNode*>{}) {
    const Enemy* e = node->Enemy;
    // Colourless enemies and the Fire and Ice types are left out of both counts, so they cannot
    // make the two differ.
    if (!e || e->Color == MatColor::None || e->Type == EnemyType::Fire || e->Type == EnemyType::Ice)
      continue;
    ++coloured;
    const ColorMark* mark = e->GetComponent<ColorMark>();
    // The test yields 0 or 1. A mark that is shown in another colour than its enemy's adds
    // nothing.
    shown += mark && mark->Shown() && mark->ShownColor() == e->Color;
  }
  return std::to_string(coloured) + " " + std::to_string(shown);
}

std::string GameProgram::WinLevel() {
  if (!watch_) watch_ = std::make_unique<TurnWatch>(*engine_);
  GameManager* game = watch_->Game();
  // Refused outside Gameplay, so a level that has already ended is not ended a second time.
  if (!game || game->GetGameState() != GameState::Gameplay) return "";
  game->OnLevelWin();
  return "won";
}

namespace {

std::string CentreOf(const engine::ui::RectTransform& rect) {
  const engine::Vec2 c = rect.ScreenCenter();
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %.1f", c.x, c.y);
  return text;
}

// The whole box must be inside, edges included: on an 800 wide screen a box from 700 to 800 passes
// and one from 700 to 801 does not.
bool OnScreen(const engine::ui::Rect& r) {
  return r.xMin >= 0 && r.yMin >= 0 &&
         r.xMax() <= static_cast<float>(engine::ui::Screen::Width()) &&
         r.yMax() <= static_cast<float>(engine::ui::Screen::Height());
}

}  // namespace

std::string GameProgram::ButtonAt(const std::string& caption) {
  std::vector<engine::Scene*> scenes;
  // The scenes are gathered first so the search below can return at the first match, which it
  // could not do from inside the callback.
  engine_->Scenes().ForEachScene([&scenes](engine::Scene& s) { scenes.push_back(&s); });
  for (engine::Scene* s : scenes) {
    for (auto* text : s->FindObjectsOfType<engine::ui::Text>()) {
      // The caption must match exactly, capitals and spaces included, and be in the active
      // hierarchy.
      if (text->text != caption || !text->gameObject().ActiveInHierarchy()) continue;
      auto* button = text->gameObject().GetComponentInParent<engine::ui::Button>();
      auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
      // A matching text with no button above it, such as a heading, is passed over and the search
      // goes on.
      if (rect) return CentreOf(*rect);
    }
  }
  return "";
}

std::string GameProgram::FieldAt() {
  engine::Scene* scene = engine_->Scenes().ActiveScene();
  if (!scene) return "";
  for (auto* field : scene->FindObjectsOfType<engine::ui::InputField>()) {
    auto* rect = field->GetComponent<engine::ui::RectTransform>();
    // The null test on rect has to stay ahead of OnScreen, which reads through it.
    if (field->gameObject().ActiveInHierarchy() && field->IsInteractable() && rect &&
        OnScreen(rect->ScreenRect()))
      return CentreOf(*rect);
  }
  return "";
}

// Gives the text being typed. A focused but empty field answers with an empty string, so "none" is
// needed to tell that no field has focus.
std::string GameProgram::FocusedField() {
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current())
    if (engine::GameObject* selected = events->CurrentSelectedGameObject())
      if (auto* field = selected->GetComponent<engine::ui::InputField>())
        if (field->IsFocused()) return field->text();
  return "none";
}

// The counterpart of WinLevel, with the same rule: it acts only during Gameplay and answers with
// an empty string otherwise.
std::string GameProgram::LoseLevel() {
  if (!watch_) watch_ = std::make_unique<TurnWatch>(*engine_);
  GameManager* game = watch_->Game();
  if (!game || game->GetGameState() != GameState::Gameplay) return "";
  game->OnLevelLose();
  return "lost";
}

// An unknown type name, a scene without a GUIManager and a screen that could not be had all give
// the same empty answer.
std::string GameProgram::OpenScreen(const std::string& type) {
  engine::Scene* scene = engine_->Scenes().ActiveScene();
  GUIManager* manager = scene ? scene->FindObjectOfType<GUIManager>() : nullptr;
  const std::optional<GUIScreenType> parsed = ParseGUIScreenType(type);
  if (!manager || !parsed) return "";
  return manager->GetGUIScreen(*parsed, true, true) ? "opened" : "";
}

namespace {

// The box round every graphic shown under `root`, but for a veil over the
// whole screen; empty when none is shown.
engine::ui::Rect DrawnBox(const engine::GameObject& root) {
  const float width = static_cast<float>(engine::ui::Screen::Width());
  const float height = static_cast<float>(engine::ui::Screen::Height());
  bool any = false;
  engine::Vec2 lo(0.0f), hi(0.0f);
  for (auto* graphic : root.GetComponentsInChildren<engine::ui::Graphic>()) {
    // Hidden or fully transparent graphics would stretch the box over places where nothing is
    // seen.
    if (!graphic->gameObject().ActiveInHierarchy() || graphic->color.a <= 0.0f) continue;
    auto* rect = graphic->GetComponent<engine::ui::RectTransform>();
    if (!rect) continue;
    const engine::ui::Rect r = rect->ScreenRect();
    // Half a pixel of slack absorbs rounding: on an 800 by 600 screen, a box from 0.3 to 799.8
    // across and 0.2 to 599.9 down still counts as covering it.
    if (r.xMin < 0.5f && r.yMin < 0.5f && r.xMax() > width - 0.5f && r.yMax() > height - 0.5f)
      continue;
    // The first box sets the corners outright. Merging it with the starting zeros would pull a box
    // at 100 to 200 out to 0 to 200.
    lo = any ? glm::min(lo, r.min()) : r.min();
    hi = any ? glm::max(hi, r.max()) : r.max();
    any = true;
  }
  return any ? engine::ui::Rect::MinMax(lo, hi) : engine::ui::Rect{};
}

void AddBox(std::string& out, const std::string& name, const engine::ui::Rect& r) {
  // An empty box is how DrawnBox says nothing is shown, so such a part gets no line.
  if (r.Empty()) return;
  char line[160];
  // Writes name, left, bottom or top edge as yMin, width and height in whole pixels. The buffer
  // cuts longer text, newline included, so names must stay short.
  std::snprintf(line, sizeof line, "%s %.0f %.0f %.0f %.0f\n", name.c_str(), r.xMin, r.yMin,
                r.width, r.height);
  out += line;
}

}  // namespace

// Lists what lies over the game, one box per line, searching all the scenes rather than just the
// active one.
std::string GameProgram::Popups() {
  std::vector<engine::Scene*> scenes;
  engine_->Scenes().ForEachScene([&scenes](engine::Scene& s) { scenes.push_back(&s); });
  std::string out;
  for (engine::Scene* s : scenes) {
    for (auto* screen : s->FindObjectsOfType<GUIScreen>()) {
      if (!screen->gameObject().ActiveInHierarchy()) continue;
      // The Gameplay screen is not a popup itself, so instead of its own box the cards and
      // tutorial frames it holds are examined below.
      if (screen->GUIScreenType != GUIScreenType::Gameplay) {
        AddBox(out, GUIScreenTypeName(screen->GUIScreenType), DrawnBox(screen->gameObject()));
        continue;
      }
      if (auto* cards = screen->GetComponent<LevelCards>()) {
        if (cards->goalCard && cards->goalCard->ActiveInHierarchy())
          AddBox(out, "GoalCard", DrawnBox(*cards->goalCard));
        if (cards->introCard && cards->introCard->ActiveInHierarchy())
          AddBox(out, "IntroCard", DrawnBox(*cards->introCard));
      }
      if (auto* hud = screen->GetComponent<GUIGameplay>()) {
        // Either frame may be null, and each is listed under its object's own name.
        for (const engine::Animator* frame : {hud->Tutorial1, hud->Tutorial2})
          if (frame && frame->gameObject().ActiveInHierarchy())
            AddBox(out, frame->gameObject().Name(), DrawnBox(frame->gameObject()));
      }
    }
  }
  return out;
}

std::string GameProgram::HudLayout() {
  engine::Scene* scene = engine_->Scenes().ActiveScene();
  if (!scene) return "";
  std::string out;
  // Parts come out in this order, but absent or hidden ones are left out, so a reader must go by
  // the name on each line and not by its position.
  for (const char* name : {"SafeArea", ScreenTemplates::ENEMIES_PANEL, ScreenTemplates::LEVEL_PILL,
                           ScreenTemplates::HEALTH_BAR, SettingsTemplates::GEAR_BUTTON}) {
    engine::GameObject* object = scene->Find(name);
    auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    // A hidden part (the level pill during the tutorial) is placed once shown.
    if (!rect || !object->ActiveInHierarchy()) continue;
    // This is the part's own layout rectangle, not the extent of the graphics under it as in
    // Popups.
    const engine::ui::Rect r = rect->ScreenRect();
    char line[160];
    std::snprintf(line, sizeof line, "%s %.0f %.0f %.0f %.0f\n", name, r.xMin, r.yMin, r.width,
                  r.height);
    out += line;
  }
  return out;
}
