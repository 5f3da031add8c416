#pragma once
// The game's events, and who sends and hears each.
//
// TAPFORT_MESSAGES is the one list of them: a message's name, its number and
// what its listeners take (and, for OnCombo, give back). The numbers are
// stable: logs and tools refer to them. Messenger (core/Messenger.h) holds
// every broadcast and every listener to its message's line at compile time.
//
// Listeners run lowest priority first; equal priorities run in the order their
// components were enabled. Every listening component keeps its rows in one
// ListenerSet (core/ListenerSet.h) that its OnEnable adds and its OnDisable
// removes; the table below the list is the sum of those rows and is kept with
// them. Enabling order is the managers, then the level object's components,
// then the screens as they open. The composition tests hold the game to it.
#include <cstddef>
#include <cstdint>

// X(name, number, what the listeners take and return)
// clang-format off
#define TAPFORT_MESSAGES(X)                                              \
  X(PreGameStateChange,  0,  void(GameState next, GameState previous))   \
  X(PostGameStateChange, 1,  void(GameState next, GameState previous))   \
  X(LockInput,           2,  void(bool locked))                          \
  X(StartTutorial,       3,  void())                                     \
  X(StartLevel,          4,  void(Level* level))                         \
  X(LoadLevel,           5,  void(const GameData& snapshot))             \
  X(OnTap,               6,  void(Enemy* tapped))                        \
  X(EnemiesApproach,     7,  void(int32_t rows))                         \
  X(AttackCastle,        8,  void(const std::vector<Enemy*>& attackers)) \
  X(OnAttack,            9,  void())                                     \
  X(UpdateHP,            10, void())                                     \
  X(OnCombo,             11, bool(int32_t combo, int32_t vikings))       \
  X(Run,                 12, void())                                     \
  X(ShowFirstTutorial,   13, void(engine::Vec3 position))                \
  X(ShowSecondTutorial,  14, void(engine::Vec3 position))                \
  X(NoMoves,             15, void(int32_t recoloured))
// clang-format on

// Message               Broadcast by
//   Listeners in call order (priority)
// --------------------  ----------------------------------------------------------
// PreGameStateChange    GameManager, before the state changes
//   GUIManager::OnGameStatePreChange (DEFAULT), LevelStars::OnGameStateChange (DEFAULT),
//   AudioManager::OnGameStatePreChange (SOUND)
// PostGameStateChange   GameManager, after the state changed
//   KIVAnalyticsManager::OnGameStateChange (DEFAULT), CastleThreat::OnGameState (HUD)
// LockInput             GUIScreen (opening true, closed false, when it locks input);
//                       EnemyManager (a wave starts true, a refill ends in gameplay
//                       false); GridManager (an elimination starts, true); Level (the
//                       castle falls, true)
//   PlayerInput::ToggleInput (DEFAULT); then, in enabling order (HUD):
//   LevelCards::OnInputLock, IdleHint::OnInputLock, CastleThreat::OnInputLock
// StartTutorial         GameManager, starting the tutorial level
//   GridManager::StartTutorial (GRID), EnemyManager::StartTutorial (ENEMY_MANAGER),
//   Level::StartTutorial (LEVEL), GridGround::StartTutorial (DEFAULT),
//   CameraResolution::StartTutorial (CAMERA_ADAPTER), GUIGameplay::HideGUI (HUD)
// StartLevel            GameManager, starting a new level
//   GridManager::GenerateGrid (GRID), EnemyManager::SpawnEnemies (ENEMY_MANAGER),
//   Level::SetEnemiesLeft (LEVEL), GridGround::StartLevel (DEFAULT),
//   CameraResolution::StartLevel (CAMERA_ADAPTER), GUIGameplay::ShowEnemiesLeft (HUD),
//   LevelCards::OnStartLevel (HUD)
// LoadLevel             GameManager, resuming an interrupted level
//   GridManager::GenerateGrid (GRID), EnemyManager::LoadEnemies (ENEMY_MANAGER),
//   Level::LoadLevel (LEVEL), GridGround::LoadLevel (DEFAULT),
//   CameraResolution::LoadLevel (CAMERA_ADAPTER), GUIGameplay::LoadEnemiesLeft (HUD),
//   LevelCards::OnLoadLevel (HUD)
// OnTap                 PlayerInput, when a tap hits an enemy
//   GridManager::FindNode (GRID); then, in enabling order (DEFAULT):
//   FirstTutorial::HideHand, SecondTutorial::HideHand, GUIGameplay::HideTutorial1,
//   GUIGameplay::HideTutorial2
// EnemiesApproach       GridManager, after a turn that did not win
//   EnemyManager::UpdatePositions (DEFAULT)
// AttackCastle          GridManager, just before EnemiesApproach
//   EnemyManager::AttackCastle (DEFAULT)
// OnAttack              Enemy, as its blow lands on the castle
//   in enabling order (DEFAULT): Level::ShakeCastle, GUIGameplay::UpdateSlider; then
//   AudioManager::OnCastleHit (SOUND)
// UpdateHP              EnemyManager, once per attacker as it strikes
//   Level::UpdateHP (DEFAULT)
// OnCombo               GridManager, at the end of an elimination; each answer
//                       reaches its result handler at once
//   Level::UpdateEnemiesLeft (LEVEL_ANSWER), GUIGameplay::UpdateEnemiesLeft (DEFAULT)
// Run                   Level, 0.1 s after the level is won
//   EnemyManager::Run (DEFAULT), AudioManager::OnRun (SOUND)
// ShowFirstTutorial     EnemyManager, pointing at the tutorial's enemy
//   FirstTutorial::ShowHand (DEFAULT)
// ShowSecondTutorial    GridManager, 1 s after the first modifier enemy appears
//   in enabling order (DEFAULT): EnemyManager::PrepSecondTutorial, SecondTutorial::ShowTutorial,
//   GUIGameplay::ShowTutorial2
// NoMoves               EnemyManager, when a settled board accepted no tap and its
//                       enemies were re-coloured (how many), or one of them became a
//                       modifier, or they marched on (0)
//   GUIManager::ShowNoMoves (DEFAULT); the log line is the enemy manager's
//
// The bot's TurnWatch also hears OnTap (OBSERVER_FIRST and OBSERVER_LAST), LockInput and
// PostGameStateChange (OBSERVER_LAST), to tell turns apart without changing them.

enum class Message : int32_t {
#define TAPFORT_MESSAGE_VALUE(name, number, signature) name = number,
  TAPFORT_MESSAGES(TAPFORT_MESSAGE_VALUE)
#undef TAPFORT_MESSAGE_VALUE
};

#define TAPFORT_MESSAGE_ONE(name, number, signature) +1
inline constexpr std::size_t kMessageCount = 0 TAPFORT_MESSAGES(TAPFORT_MESSAGE_ONE);
#undef TAPFORT_MESSAGE_ONE

namespace message_detail {
constexpr bool NumbersRunInListOrder() {
  constexpr int32_t numbers[] = {
#define TAPFORT_MESSAGE_NUMBER(name, number, signature) number,
      TAPFORT_MESSAGES(TAPFORT_MESSAGE_NUMBER)
#undef TAPFORT_MESSAGE_NUMBER
  };
  for (std::size_t i = 0; i < kMessageCount; ++i)
    if (numbers[i] != static_cast<int32_t>(i)) return false;
  return true;
}
}  // namespace message_detail
static_assert(message_detail::NumbersRunInListOrder(),
              "the messages are numbered 0, 1, 2, ... in the list's order: the bus keeps a slot "
              "per number");

// The value's name as written in code ("OnTap"); "Unknown" for other values.
const char* MessageName(Message message);

// The places listeners take, lowest first.
namespace ListenerPriority {
// The grid is built, and a tap's elimination begun, before anyone else reacts.
inline constexpr int32_t GRID = -10;
// The wait queues fill the grid just built, or the snapshot is rebuilt on it.
inline constexpr int32_t ENEMY_MANAGER = -5;
// The level sets its hit points and counters once the battlefield stands.
inline constexpr int32_t LEVEL = 0;
// A listener that needs no place of its own.
inline constexpr int32_t DEFAULT = 0;
// The camera frames the grid that the earlier listeners laid out.
inline constexpr int32_t CAMERA_ADAPTER = 5;
// The heads-up display shows the counters the level has just set.
inline constexpr int32_t HUD = 10;
// The sound of an event plays once the game has reacted to it.
inline constexpr int32_t SOUND = 20;
// OnCombo: the level answers whether it is won before the display counts down.
inline constexpr int32_t LEVEL_ANSWER = -10;
// Tools that watch the game, before and after every game listener.
inline constexpr int32_t OBSERVER_FIRST = -1000;
inline constexpr int32_t OBSERVER_LAST = 1000;
}  // namespace ListenerPriority
