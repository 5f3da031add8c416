/*
 * Plays levels by choosing an enemy and tapping it on the screen, either by the bot's own ranking
 * or from a fixed list of cells. Step runs between frames and drives a phase machine: Reloading
 * until TurnWatch reports a level in play, then Playing until it ends or stalls; the bot goes on
 * through Ending and a press of the level button back to Reloading. TurnWatch supplies the
 * outcome, the settled check and the turn count, by which TapNode knows whether a tap was taken.
 * One step makes at most one tap, so its effect is seen before the next choice.
 */
#include "app/bots/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/bots/BoardModel.h"
#include "app/bots/LookAhead.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "grid/TurnRules.h"
#include "input/PlayerInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventHandler.h"
#include "platform/ui/UISystem.h"
#include "ui/GUIManager.h"
#include "ui/GUIScreen.h"
#include "ui/LevelButton.h"
#include "util/CollectionsExtensions.h"

namespace {
// Heights above the point an enemy stands on to aim at, best first: the tap
// target is the cell's square on the ground, and each of these points shows
// over it (its ray meets the ground less than half a cell behind).
constexpr float AIM_HEIGHTS[] = {0.25f, 0.0f, 0.4f, 0.1f};

// A point where a control of the interface would take the tap (the pause
// button over the entry row, say): a player sees the button and taps the
// enemy elsewhere, or another one.
bool TakenByInterface(engine::Vec2 point) {
  if (!engine::Engine::HasCurrent()) return false;
  engine::GameObject* hit =
      engine::Engine::Current().Service<engine::ui::UISystem>().Raycast(point);
  // A graphic with neither handler does not rule the point out.
  return hit &&
         (engine::ui::EventSystem::FindHandler(hit, engine::ui::UIEventHandler::PointerClick) ||
          engine::ui::EventSystem::FindHandler(hit, engine::ui::UIEventHandler::PointerDown));
}
}  // namespace

AutoPlayer::AutoPlayer(Mode m, engine::HeadlessRunner& r, TurnWatch& w)
    : mode(m), runner(r), watch(w) {}

std::unique_ptr<AutoPlayer> AutoPlayer::Bot(engine::HeadlessRunner& runner, TurnWatch& watch,
                                            int levels, std::ostream& out, Skill skill) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<AutoPlayer> bot(new AutoPlayer(Mode::Bot, runner, watch));
  bot->levels = levels;
  bot->skill = skill;
  // Only the address is kept: the stream must outlive the bot.
  bot->out = &out;
  return bot;
}

std::unique_ptr<AutoPlayer> AutoPlayer::Script(engine::HeadlessRunner& runner, TurnWatch& watch,
                                               std::vector<engine::Vec2Int> cells) {
  std::unique_ptr<AutoPlayer> script(new AutoPlayer(Mode::Script, runner, watch));
  script->cells = std::move(cells);
  return script;
}

// Read from the scene's container at each use, as a reload may bring another; zero, which admits
// no layer, when there is no configuration.
int AutoPlayer::LayerMask() const {
  engine::Scene* scene = runner.GetEngine().Scenes().ActiveScene();
  engine::Container* container = scene ? scene->GetContainer() : nullptr;
  if (!container || !container->Has<GameplayConfiguration>()) return 0;
  return container->Resolve<GameplayConfiguration>()->InputLayerMask;
}

std::optional<engine::Vec2> AutoPlayer::AimAt(const Enemy& enemy, int layerMask) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  const engine::Vec3 feet = enemy.transform().Position();
  const float width = static_cast<float>(camera->PixelWidth());
  const float height = static_cast<float>(camera->PixelHeight());
  for (float h : AIM_HEIGHTS) {
    const engine::Vec3 screen = camera->WorldToScreenPoint(feet + engine::Vec3(0, h, 0));
    // Not in front of the camera, or off the picture. The far edges are excluded: on a picture 100
    // pixels wide, x = 99.5 passes and x = 100 does not.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= width || screen.y >= height)
      continue;
    const engine::Vec2 point(screen.x, screen.y);
    if (TakenByInterface(point)) continue;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(point), PlayerInput::RAY_LENGTH,
                                  layerMask, hit))
      continue;
    // The hit must belong to this very enemy, with the collider on it or on a child; when another
    // one stands in front, the next height is tried.
    if (hit.gameObject() && hit.gameObject()->GetComponentInParent<Enemy>() == &enemy) return point;
  }
  return std::nullopt;
}

// Does not test whether the enemy can be aimed at on the screen; TapNode finds that out when it
// tries the tap.
std::vector<GridNode*> AutoPlayer::Candidates(GridManager& grid, int layerMask) {
  struct Candidate {
    GridNode* node;
    size_t cluster;
  };
  // The taps the grid takes, by the grid's own rules on one copy of its cells.
  const RulesBoard board = grid.Rules();
  std::vector<Candidate> found;
  for (GridNode* node : grid.GridToList()) {
    const Enemy* e = node->Enemy;
    if (!e || !engine::Physics::LayerInMask(e->gameObject().Layer(), layerMask)) continue;
    const int cell = board.Index(node->X, node->Y);
    if (!TurnRules::Accepts(board, cell)) continue;
    found.push_back({node, TurnRules::Cluster(board, cell).size()});
  }
  // Shuffling first and then sorting stably leaves ties in random order: sizes 3, 5, 3 become 5,
  // 3, 3 with either of the threes first.
  CollectionsExtensions::Shuffle(found);
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.cluster > b.cluster; });
  std::vector<GridNode*> nodes;
  nodes.reserve(found.size());
  for (const Candidate& c : found) nodes.push_back(c.node);
  return nodes;
}

std::vector<GridNode*> AutoPlayer::SkilledCandidates(GridManager& grid, int layerMask) const {
  GameManager* game = watch.Game();
  engine::Scene* scene = runner.GetEngine().Scenes().ActiveScene();
  engine::Container* container = scene ? scene->GetContainer() : nullptr;
  if (!game || !game->CurrentLevel || !container || !container->Has<LevelsConfiguration>() ||
      !container->Has<GameplayConfiguration>())
    return {};
  const Level& level = *game->CurrentLevel;
  const BoardModel board =
      BoardModel::FromGrid(grid, container->Resolve<LevelsConfiguration>()->StartHeight,
                           level.EnemiesLeft, level.VikingsLeft, level.CastleHP(),
                           container->Resolve<GameplayConfiguration>()->MinComboForModifier);
  // The same reachable, accepted taps as the greedy bot's, in grid order, so
  // equal scores fall to the same cell every run.
  std::vector<GridNode*> reachable = Candidates(grid, layerMask);
  std::sort(reachable.begin(), reachable.end(), [&board](const GridNode* a, const GridNode* b) {
    return board.Index(a->X, a->Y) < board.Index(b->X, b->Y);
  });
  std::vector<int> cells;
  cells.reserve(reachable.size());
  for (const GridNode* node : reachable) cells.push_back(board.Index(node->X, node->Y));
  std::vector<GridNode*> ranked;
  ranked.reserve(cells.size());
  // Turns the index back into a cell, column first: with a height of 8, index 19 is x 2, y 3. It
  // must stay the inverse of the board's Index.
  for (int i : LookAhead::Rank(board, cells))
    ranked.push_back(grid.Grid(i / board.Height(), i % board.Height()));
  return ranked;
}

bool AutoPlayer::Step() {
  if (phase == Phase::Done) return false;
  return mode == Mode::Bot ? StepBot() : StepScript();
}

bool AutoPlayer::TapNode(GridNode* node) {
  Enemy* enemy = node ? node->Enemy : nullptr;
  if (!enemy) return false;
  const std::optional<engine::Vec2> point = AimAt(*enemy, LayerMask());
  if (!point) return false;
  // Turns are compared before and after, so this relies on the grid having locked input by the
  // time Tap returns.
  const int before = watch.Turns();
  runner.Tap(*point);
  return watch.Turns() > before;
}

// Needs the output stream, which only Bot sets, so a script must not come here.
void AutoPlayer::Report(const char* result) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", watch.LevelSeconds());
  *out << "level " << watch.LevelIndex() << " " << watch.LevelName() << " " << result << " turns "
       << watch.Turns() << " hp " << watch.CastleHP() << " time " << seconds << "\n"
       << std::flush;
}

void AutoPlayer::EndLevel(const char* result) {
  Report(result);
  phase = Phase::Ending;
  endedAt = engine::Time::RealNow();
  // The nodes belong to the board of the level just ended.
  pending.reset();
}

bool AutoPlayer::PressLevelButton() {
  engine::Scene* scene = runner.GetEngine().Scenes().ActiveScene();
  engine::Container* container = scene ? scene->GetContainer() : nullptr;
  if (!container || !container->Has<GUIManager>()) return false;
  for (GUIScreen* screen : container->Resolve<GUIManager>()->AllOpenedUIScreens()) {
    if (!screen || (screen->GUIScreenType != GUIScreenType::GameoverWin &&
                    screen->GUIScreenType != GUIScreenType::GameoverLose))
      continue;
    LevelButton* button = screen->GetComponentInChildren<LevelButton>();
    auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) continue;
    // Noted before the tap. StepBot presses again only while this level still exists, so the weak
    // reference going null on a reload stops the retries.
    pressedGame = watch.Game();
    pressedAt = engine::Time::RealNow();
    runner.Tap(rect->ScreenCenter());
    return true;
  }
  return false;
}

bool AutoPlayer::StepBot() {
  const double now = engine::Time::RealNow();
  const TurnWatch::Outcome outcome = watch.LevelOutcome();
  switch (phase) {
    case Phase::Reloading:
      // Waiting for the (re)loaded level to reach Gameplay.
      if (outcome == TurnWatch::Outcome::Playing) {
        phase = Phase::Playing;
        lastProgress = now;
        pending.reset();
        emptySince = -1;
        pressedGame.Reset();
      } else if (pressedGame && now - pressedAt > BUTTON_RETRY) {
        // The press did not take (the interface was resting): press again.
        if (!PressLevelButton()) runner.GetEngine().Scenes().LoadScene(MainScene::NAME);
      } else if (now - lastProgress > STUCK_AFTER) {
        engine::Log::Error("The bot waited " + std::to_string(static_cast<int>(STUCK_AFTER)) +
                           " s for a level to start; stopping");
        // A level that never starts ends the whole run, while one that stalls in play is only
        // reported and left.
        phase = Phase::Done;
        return false;
      }
      return true;
    case Phase::Ending:
      // The small allowance absorbs rounding in summed frame times: 0.9999999999 s counts as the
      // full second instead of costing another frame.
      if (now - endedAt + 1e-9 < RELOAD_DELAY) return true;
      // Stuck levels count too. The test comes after the count, so one level is played even when
      // none was asked for.
      ++levelsPlayed;
      if (levelsPlayed >= levels) {
        phase = Phase::Done;
        return false;
      }
      // The next level starts as a player starts it, from the popup's button.
      if (!PressLevelButton()) runner.GetEngine().Scenes().LoadScene(MainScene::NAME);
      phase = Phase::Reloading;
      lastProgress = now;
      return true;
    case Phase::Playing:
      break;
    case Phase::Done:
      return false;
  }

  // Must come before the check for a settled board, which needs the Gameplay state and so would
  // hide a finished level.
  if (outcome == TurnWatch::Outcome::Won || outcome == TurnWatch::Outcome::Lost) {
    EndLevel(outcome == TurnWatch::Outcome::Won ? "won" : "lost");
    return true;
  }
  // Also placed before that check, so that a board which never settles runs into the limit as
  // well.
  if (now - lastProgress > STUCK_AFTER) {
    engine::Log::Warning("The bot saw no turn for " +
                         std::to_string(static_cast<int>(STUCK_AFTER)) + " s on level " +
                         watch.LevelName());
    EndLevel("stuck");
    return true;
  }
  if (!watch.Settled()) {
    // Only an unbroken settled stretch counts towards a dead board.
    emptySince = -1;
    return true;
  }

  GridManager* grid = watch.Grid();
  if (!grid) return true;
  // Built once and kept between steps, so a refused tap leads to the next candidate in the
  // following step, not to the same one again.
  if (!pending)
    pending = skill == Skill::Skilled ? SkilledCandidates(*grid, LayerMask())
                                      : Candidates(*grid, LayerMask());
  if (pending->empty()) {
    // Every tap of the list failed, or none was there: look at the board
    // again each step (a list made on one board goes stale when a late step
    // of the last turn moves enemies) until it has stayed so too long.
    if (emptySince < 0) emptySince = now;
    // emptySince outlives the rebuilt list, so candidates that keep failing run the time out too:
    // empty first at 10.0 s, given up at the first empty step from 12.0 s on.
    if (now - emptySince < DEAD_BOARD_SECONDS) {
      pending.reset();
      return true;
    }
    EndLevel("stuck");
    return true;
  }
  GridNode* node = pending->front();
  pending->erase(pending->begin());
  if (TapNode(node)) {
    // The turn changes the board, so the rest of the list no longer holds.
    pending.reset();
    emptySince = -1;
    lastProgress = engine::Time::RealNow();
  }
  return true;
}

bool AutoPlayer::StepScript() {
  const TurnWatch::Outcome outcome = watch.LevelOutcome();
  if (outcome == TurnWatch::Outcome::Won || outcome == TurnWatch::Outcome::Lost) {
    phase = Phase::Done;
    return false;
  }
  if (outcome == TurnWatch::Outcome::Playing && phase == Phase::Reloading) {
    phase = Phase::Playing;
    lastProgress = engine::Time::RealNow();
  }
  // lastProgress starts at zero, so the wait for the first level falls under this limit as well.
  if (engine::Time::RealNow() - lastProgress > STUCK_AFTER) {
    engine::Log::Warning("The taps saw the board unsettled for " +
                         std::to_string(static_cast<int>(STUCK_AFTER)) + " s; stopping");
    phase = Phase::Done;
    return false;
  }
  if (phase != Phase::Playing) return true;
  if (!watch.Settled()) return true;
  // Refreshed on each settled step, so the limit measures unsettled time, not time without a turn.
  lastProgress = engine::Time::RealNow();
  if (next >= cells.size()) {
    phase = Phase::Done;
    return false;
  }
  // Advanced before the tap: each entry gets one try whatever comes of it, and the messages below
  // count from 1.
  const engine::Vec2Int cell = cells[next++];
  GridManager* grid = watch.Grid();
  // Checked before the lookup because the cells come from the caller and may lie anywhere.
  if (!grid || !grid->Grid.Contains(cell.x, cell.y)) {
    engine::Log::Warning("Tap " + std::to_string(next) + " on (" + std::to_string(cell.x) + ", " +
                         std::to_string(cell.y) + ") is outside the grid");
    return true;
  }
  GridNode* node = grid->Grid(cell.x, cell.y);
  if (!node->Enemy) {
    engine::Log::Info("Tap " + std::to_string(next) + " on (" + std::to_string(cell.x) + ", " +
                      std::to_string(cell.y) + "): no enemy there");
    return true;
  }
  TapNode(node);
  return true;
}
