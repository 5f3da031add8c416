/*
 * Fills the level's counters from whichever start message arrives, then lets hits and eliminations
 * count them down to a loss or a win. The handlers are reached through the bus table and share the
 * counters and the injected configurations. Injection must come before Awake, which already reads
 * the asset configuration and the player's progress. The outcome goes to GameManager by direct
 * call, and to other components as LockInput or Run broadcasts.
 */
#include "core/Level.h"

#include <algorithm>

#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelTutorial.h"
#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "core/Messenger.h"
#include "persistence/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

void Level::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<::AssetsConfiguration>(), c.Resolve<GameplayConfiguration>(),
                      c.Resolve<LevelsConfiguration>(), c.Resolve<GameManager>());
}

void Level::DependencyInjection(::AssetsConfiguration* assets, GameplayConfiguration* gameplay,
                                LevelsConfiguration* levels, GameManager* manager) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
  levelsConfig = levels;
  gameManager = manager;
}

void Level::Awake() {
  secTutorial = GetComponent<LevelTutorial>();
  if (secTutorial) secTutorial->Inject(assetsConfig->BckgdPrefab, assetsConfig->HandPrefab);
  // The second tutorial stays enabled only when TutorialDone is set and ModIntroduced is not.
  const PlayerProgress& progress = gameManager->Progress;
  // The second tutorial waits for the level after the tutorial level; until
  // it has run, that level keeps the decorations of its template.
  if (progress.ModIntroduced || !progress.TutorialDone) {
    if (secTutorial) secTutorial->SetEnabled(false);
    GetRandomVisuals();
  }
}

constinit const ListenerSet<Level> Level::LISTENERS{
    Listen<Message::StartTutorial, &Level::StartTutorial>(ListenerPriority::LEVEL),
    Listen<Message::StartLevel, &Level::SetEnemiesLeft>(ListenerPriority::LEVEL),
    Listen<Message::LoadLevel, &Level::LoadLevel>(ListenerPriority::LEVEL),
    Listen<Message::UpdateHP, &Level::UpdateHP>(ListenerPriority::DEFAULT),
    Listen<Message::OnAttack, &Level::ShakeCastle>(ListenerPriority::DEFAULT),
    Listen<Message::OnCombo, &Level::UpdateEnemiesLeft>(ListenerPriority::LEVEL_ANSWER),
};

void Level::OnEnable() { LISTENERS.AddAll(this); }

void Level::OnDisable() { LISTENERS.RemoveAll(this); }

engine::Vec3 Level::CastlePosition() const {
  // Without a slider pivot the level object's own position stands in.
  return sliderPivot ? sliderPivot->Position() : transform().Position();
}

// VikingsLeft is not written here, so a fresh level object keeps its initial 0 and the win hangs
// on EnemiesLeft alone.
void Level::StartTutorial() {
  EnemiesLeft = levelsConfig->EnemiesToDefeat;
  SetCastleHP(levelsConfig->MaxHP);
}

// The argument goes unused, but a listener's parameters must match the StartLevel line in
// TAPFORT_MESSAGES. levelsConfig must already hold the new level's targets when this runs.
void Level::SetEnemiesLeft(Level*) {
  EnemiesLeft = levelsConfig->EnemiesToDefeat;
  VikingsLeft = levelsConfig->VikingsToDefeat;
  SetCastleHP(levelsConfig->MaxHP);
}

void Level::LoadLevel(const GameData& gameData) {
  EnemiesLeft = gameData.EnemiesLeft;
  VikingsLeft = gameData.VikingsLeft;
  SetCastleHP(gameData.CastleHP);
}

void Level::UpdateHP() {
  SetCastleHP(CastleHP() - 1);
  // Exactly zero: later hits take it below without a second loss.
  if (CastleHP() == 0) {
    gameManager->OnLevelLose();
    Messenger::Broadcast<Message::LockInput>(true);
  }
}

bool Level::UpdateEnemiesLeft(int32_t count, int32_t vikingCount) {
  // Both remainders must be used up to win. With EnemiesLeft 3 and VikingsLeft 1, a call with 5
  // and 0 stores 0 and 1 and returns false; a following call with 2 and 1 stores 0 and 0 and
  // returns true.
  const int32_t e = EnemiesLeft - count;
  const int32_t v = VikingsLeft - vikingCount;
  EnemiesLeft = std::max(e, 0);
  VikingsLeft = std::max(v, 0);
  if (e > 0 || v > 0) return false;
  gameManager->OnLevelWin();
  // Real time: the survivors run off even while the game is slowed or paused.
  engine::Tweens::DelayedCall(*this, 0.1f, [] { Messenger::Broadcast<Message::Run>(); });
  return true;
}

void Level::ShakeCastle() {
  if (!castleTransform) return;
  // A new hit starts from the rest pose, not from the middle of the last shake.
  engine::Tweens::Complete(*castleTransform, false);
  engine::Tweens::ShakePosition(*castleTransform, 0.3f, 0.1f, 10, 90, false, true);
  engine::Tweens::ShakeScale(*castleTransform, 0.3f, 0.3f, 10, 90, true);
}

void Level::GetRandomVisuals() {
  if (visuals.empty()) return;
  // Hiding them all first leaves exactly one shown, whichever the template had active.
  for (engine::GameObject* v : visuals) v->SetActive(false);
  visuals[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(visuals.size())))]
      ->SetActive(true);
}
