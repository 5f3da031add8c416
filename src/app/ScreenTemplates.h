#pragma once
// The interface's templates: the gameplay HUD and the win and lose popups.
// Laid out on a 1080-wide reference canvas scaled to the screen's width.
//
// HUD: counters of enemies and vikings in rounded pills at the top (inside
// the safe area), the level pill between them, the castle's health bar that
// the HUD moves over the castle, the combo banner, and the two tutorial
// frames. Popups: a dimmed screen, a card with the title, the level number
// and one big button that starts the next level (or the same one again).
#include "platform/scene/Template.h"

class ScreenTemplates {
 public:
  // Reference canvas of every screen.
  static constexpr float REFERENCE_WIDTH = 1080;
  static constexpr float REFERENCE_HEIGHT = 1920;
  // Drawing orders: the popups above the HUD.
  static constexpr int HUD_SORT_ORDER = 100;
  static constexpr int POPUP_SORT_ORDER = 200;

  // Object names that tools and tests find the parts by.
  static constexpr const char* ENEMIES_PANEL = "EnemiesPanel";
  static constexpr const char* VIKINGS_PANEL = "VikingsPanel";
  static constexpr const char* LEVEL_PILL = "LevelPill";
  static constexpr const char* HEALTH_BAR = "HealthBar";
  static constexpr const char* COMBO_BANNER = "ComboBanner";
  static constexpr const char* TUTORIAL_FRAME_1 = "TutorialFrame1";
  static constexpr const char* TUTORIAL_FRAME_2 = "TutorialFrame2";
  static constexpr const char* POPUP_CARD = "Card";
  static constexpr const char* LEVEL_BUTTON = "LevelButton";

  static void Register(engine::TemplateRegistry& registry);
};
