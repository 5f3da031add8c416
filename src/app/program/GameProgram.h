#pragma once
// The game's program without its loop: reads the command line, loads the
// content, makes the engine with the Main scene, and runs headless frames (the
// bot, scripted taps, the board dump). Whoever owns the loop drives it: main()
// on the desktop and under node, the browser's animation frames on the web.
// Everything lives in this object, never on main's stack.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/program/LaunchOptions.h"
#include "core/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"

namespace engine {
class HeadlessRunner;
}
class AutoPlayer;
class BoardDump;
class TurnWatch;

class GameProgram {
 public:
  static constexpr int RUN = -1;

  GameProgram(std::string name, std::ostream& out, std::ostream& err);
  ~GameProgram();
  GameProgram(const GameProgram&) = delete;
  GameProgram& operator=(const GameProgram&) = delete;

  // Reads the arguments after the program name and gets the game ready. RUN
  // when it should run; otherwise the exit status (0 after --help or a sound
  // --check-content, 2 for a bad command line or content). The same as
  // ReadOptions, then Load.
  int Prepare(const std::vector<std::string>& args);
  // The two halves of Prepare, for a caller that opens its window while the
  // game loads. ReadOptions: RUN, or the status of a bad command line, --help
  // or --check-content. Load: the data folder, the content, the engine with
  // its first scene and the sound; RUN, or the status of bad content or of
  // --balance. Load needs no window and may run on another thread than the
  // one that called ReadOptions, while nothing else touches the game.
  int ReadOptions(const std::vector<std::string>& args);
  int Load();
  // Whether the options ask for the game in a window (not headless, no balance report).
  bool RunsInWindow() const { return !options_.headless && !options_.balance && !options_.tune; }

  const LaunchOptions& Options() const { return options_; }
  engine::Engine& GetEngine() { return *engine_; }
  std::ostream& Out() { return out_; }

  // The headless run as a frame loop (each frame 1/60 s): the play tools, then
  // a frame, until they are done, --frames is reached or a quit is asked.
  std::unique_ptr<engine::FrameLoop> HeadlessLoop(const bool* stopRequested);

  // Test builds: where cell (x, y) of the grid is on the screen, as "x y" in
  // screen pixels (origin bottom-left), empty when there is no such enemy to tap.
  std::string CellOnScreen(int x, int y);
  // Test builds: "level outcome turns [bestX bestY]" of the running game, for a
  // driver: levels won so far (the one in play), waiting/playing/won/lost, turns
  // played in this level, and a cell of the best cluster when there is one.
  std::string Status();
  // Test builds: the board as --dump-board prints it, "" before there is one.
  std::string Board();
  // Test builds: "coloured shown" — the coloured enemies on the grid (those a
  // colour-blind shape is for) and how many of them wear their shape.
  std::string Badges();
  // Test builds: the level in play won through the game's own win (the banner,
  // the progress saved); "won", or "" when no level is in play.
  std::string WinLevel();
  // Test builds: where the shown button with this caption is, as "x y" (its
  // centre in screen pixels, origin bottom-left), "" when none is shown.
  std::string ButtonAt(const std::string& caption);
  // Test builds: the centre of the first text field wholly on the screen, as
  // "x y", and the focused field's text ("none" when no field has the focus).
  std::string FieldAt();
  std::string FocusedField();
  // Test builds: the rectangles of the HUD parts shown, one "name x y w h" line
  // each (whole pixels), for comparing layouts.
  std::string HudLayout();
  // Test builds: what covers the battlefield now, one "name x y w h" line each
  // (the box round everything it draws, whole pixels): every open screen but
  // the HUD (by its type's name) and the HUD's cards and tutorial frames.
  std::string Popups();
  // Test builds: the level in play lost through the game's own loss ("lost",
  // or "" when no level is in play), and a screen opened by its type's name
  // ("opened", or "" when there is no such screen).
  std::string LoseLevel();
  std::string OpenScreen(const std::string& type);

 private:
  int Fail(const std::string& message, bool usage);

  std::string name_;
  std::ostream& out_;
  std::ostream& err_;
  LaunchOptions options_;
  std::unique_ptr<ContentLoader> loader_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<TurnWatch> watch_;
};
