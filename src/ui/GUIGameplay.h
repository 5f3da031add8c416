#pragma once
// The gameplay HUD: the level number, the enemies and vikings still to
// defeat (counted down after every elimination), the castle's health bar
// over the castle, the combo announcements one after another, and the two
// tutorial frames. It only listens; the one thing it changes is the progress
// flag that the second tutorial has been seen.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

class LevelsConfiguration;
class GameplayConfiguration;
class GameManager;
class GameData;
class Level;
class Enemy;
namespace engine {
class AnimationPlayer;
class Animator;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

template <class C>
class ListenerSet;

class GUIGameplay : public engine::Component {
 public:
  static constexpr const char* firstTutorialAppearName = "tut_frame1_appear";
  static constexpr const char* firstTutorialDisappearName = "tut_frame1 disappear";
  static constexpr const char* secTutorialAppearName = "tut_frame2_appear";
  static constexpr const char* secTutorialDisappearName = "tut_frame dissapear";
  // Clips of GUIAppearAnim.
  static constexpr const char* SLIDER_CLIP = "Slider";
  static constexpr const char* APPEAR_AFTER_TUTORIAL_CLIP = "GUI (appear after tut)";
  // Screen pixels a tutorial frame keeps above the health bar.
  static constexpr float SLIDER_CLEARANCE = 8.0f;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(LevelsConfiguration* levelsConfig, GameplayConfiguration* gameplayConfig,
                           GameManager* gameManager);

  // Set on the screen template.
  engine::ui::Text* levelTMP = nullptr;
  engine::GameObject* enemiesPanel = nullptr;
  engine::ui::Text* enemiesLeftTMP = nullptr;
  engine::GameObject* vikingsPanel = nullptr;
  engine::ui::Text* vikingsLeftTMP = nullptr;
  engine::ui::Slider* slider = nullptr;
  // The castle's hit points as a number on the bar ("7/10").
  engine::ui::Text* hpTMP = nullptr;
  // The part of the bar the next strikes would take, and their count ("-2").
  engine::ui::RectTransform* threatFill = nullptr;
  engine::ui::Text* threatTMP = nullptr;
  engine::AnimationPlayer* GUIAppearAnim = nullptr;
  engine::AnimationPlayer* comboAnim = nullptr;
  engine::ui::Text* comboTMP = nullptr;
  // The banner's top line and its plate: the combo's tier (ComboTier).
  engine::ui::Text* comboTitleTMP = nullptr;
  engine::ui::Image* comboTitlePlate = nullptr;
  engine::Animator* Tutorial1 = nullptr;
  engine::Animator* Tutorial2 = nullptr;
  std::vector<engine::GameObject*> UselessInTutorial;

  // The counts as displayed.
  int32_t enemiesLeft = 0;
  int32_t vikingsLeft = 0;
  // Combos waiting to be announced, oldest first.
  std::deque<int32_t> comboQueue;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // After the camera has followed a change of the screen's shape: the bar
  // goes back over the castle.
  void LateUpdate() override;

  // Start handlers: tutorial level, fresh level, resumed level.
  void HideGUI();
  void ShowEnemiesLeft(Level* level);
  void LoadEnemiesLeft(const GameData& gameData);
  // Every castle hit.
  void UpdateSlider();
  // The hit points `hits` strikes would take, shown on the bar (none: hidden).
  void ShowThreat(int32_t hits);
  int32_t ThreatShown() const { return threat; }
  // After every elimination; always true.
  bool UpdateEnemiesLeft(int32_t combo, int32_t vikingCount);
  void HideTutorial1(Enemy* enemy);
  void ShowTutorial2(engine::Vec3 position);
  void HideTutorial2(Enemy* enemy);

  bool IsAnnouncing() const { return announcement.IsRunning(); }

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<GUIGameplay> LISTENERS;

  // Moves the health bar over the level's castle on screen.
  void PlaceSlider(Level* level);
  void KeepAboveSlider(engine::Component& element);
  // The bar's number: the castle's hit points now, of the level's most.
  void ShowHitPoints();
  void ShowCounters(int32_t enemies, int32_t vikings, Level* level);
  engine::Routine EnemiesCountDown(int32_t n);
  engine::Routine VikingsCountDown(int32_t n);
  engine::Routine Announce(int32_t combo);

  LevelsConfiguration* levelsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  GameManager* gameManager = nullptr;
  engine::RoutineId announcement;
  int32_t threat = 0;
  int sliderShape = -1;  // the screen's shape the bar was placed for, -1 before
};
