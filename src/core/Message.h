#pragma once
// The game's events, and who sends and hears each. The numbers are stable:
// logs and tools refer to them.
//
// Listeners run lowest priority first; equal priorities run in the order their
// components were enabled. Every listening component keeps its rows in one
// ListenerSet (core/ListenerSet.h) that its OnEnable adds and its OnDisable
// removes; the table below is the sum of those rows and is kept with them.
// Enabling order is the managers, then the level object's components, then
// the screens as they open. The composition tests hold the game to this table.
//
// Message              Arguments                  Broadcast by
//   Listeners in call order (priority)
// -------------------  -------------------------  ---------------------------------------------
// PreGameStateChange   GameState new, previous    GameManager, before the state changes
//   GUIManager::OnGameStatePreChange (DEFAULT), LevelStars::OnGameStateChange (DEFAULT),
//   AudioManager::OnGameStatePreChange (SOUND)
// PostGameStateChange  GameState new, previous    GameManager, after the state changed
//   KIVAnalyticsManager::OnGameStateChange (DEFAULT), CastleThreat::OnGameState (HUD)
// LockInput            bool locked                GUIScreen (opening true, closed false, when it
//                                                 locks input); EnemyManager (a wave starts true,
//                                                 a refill ends in gameplay false); GridManager
//                                                 (an elimination starts, true); Level (the castle
//                                                 falls, true)
//   PlayerInput::ToggleInput (DEFAULT); then, in enabling order (HUD):
//   LevelCards::OnInputLock, IdleHint::OnInputLock, CastleThreat::OnInputLock
// StartTutorial        -                          GameManager, starting the tutorial level
//   GridManager::StartTutorial (GRID), EnemyManager::StartTutorial (ENEMY_MANAGER),
//   Level::StartTutorial (LEVEL), GridGround::StartTutorial (DEFAULT),
//   CameraResolution::StartTutorial (CAMERA_ADAPTER), GUIGameplay::HideGUI (HUD)
// StartLevel           Level* level               GameManager, starting a new level
//   GridManager::GenerateGrid (GRID), EnemyManager::SpawnEnemies (ENEMY_MANAGER),
//   Level::SetEnemiesLeft (LEVEL), GridGround::StartLevel (DEFAULT),
//   CameraResolution::StartLevel (CAMERA_ADAPTER), GUIGameplay::ShowEnemiesLeft (HUD),
//   LevelCards::OnStartLevel (HUD)
// LoadLevel            const GameData& snapshot   GameManager, resuming an interrupted level
//   GridManager::GenerateGrid (GRID), EnemyManager::LoadEnemies (ENEMY_MANAGER),
//   Level::LoadLevel (LEVEL), GridGround::LoadLevel (DEFAULT),
//   CameraResolution::LoadLevel (CAMERA_ADAPTER), GUIGameplay::LoadEnemiesLeft (HUD),
//   LevelCards::OnLoadLevel (HUD)
// OnTap                Enemy* tapped              PlayerInput, when a tap hits an enemy
//   GridManager::FindNode (GRID); then, in enabling order (DEFAULT):
//   FirstTutorial::HideHand, SecondTutorial::HideHand, GUIGameplay::HideTutorial1,
//   GUIGameplay::HideTutorial2
// EnemiesApproach      int32_t rows               GridManager, after a turn that did not win
//   EnemyManager::UpdatePositions (DEFAULT)
// AttackCastle         vector<Enemy*> attackers   GridManager, just before EnemiesApproach
//   EnemyManager::AttackCastle (DEFAULT)
// OnAttack             -                          Enemy, as its blow lands on the castle
//   in enabling order (DEFAULT): Level::ShakeCastle, GUIGameplay::UpdateSlider; then
//   AudioManager::OnCastleHit (SOUND)
// UpdateHP             -                          EnemyManager, once per attacker as it strikes
//   Level::UpdateHP (DEFAULT)
// OnCombo              int32_t combo, vikings     GridManager, at the end of an elimination;
//                      -> bool won                each answer reaches its result handler at once
//   Level::UpdateEnemiesLeft (LEVEL_ANSWER), GUIGameplay::UpdateEnemiesLeft (DEFAULT)
// Run                  -                          Level, 0.1 s after the level is won
//   EnemyManager::Run (DEFAULT), AudioManager::OnRun (SOUND)
// ShowFirstTutorial    Vec3 position              EnemyManager, pointing at the tutorial's enemy
//   FirstTutorial::ShowHand (DEFAULT)
// ShowSecondTutorial   Vec3 position              GridManager, 1 s after the first modifier
//                                                 enemy appears
//   in enabling order (DEFAULT): EnemyManager::PrepSecondTutorial, SecondTutorial::ShowTutorial,
//   GUIGameplay::ShowTutorial2
// NoMoves              int32_t recoloured         EnemyManager, when a settled board accepted
//                                                 no tap and its enemies were re-coloured
//   GUIManager::ShowNoMoves (DEFAULT); the log line is the enemy manager's
//
// The bot's TurnWatch also hears OnTap (OBSERVER_FIRST and OBSERVER_LAST), LockInput and
// PostGameStateChange (OBSERVER_LAST), to tell turns apart without changing them.
#include <cstddef>
#include <cstdint>

enum class Message : int32_t {
  PreGameStateChange = 0,
  PostGameStateChange = 1,
  LockInput = 2,
  StartTutorial = 3,
  StartLevel = 4,
  LoadLevel = 5,
  OnTap = 6,
  EnemiesApproach = 7,
  AttackCastle = 8,
  OnAttack = 9,
  UpdateHP = 10,
  OnCombo = 11,
  Run = 12,
  ShowFirstTutorial = 13,
  ShowSecondTutorial = 14,
  NoMoves = 15,
};

inline constexpr std::size_t kMessageCount = 16;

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
