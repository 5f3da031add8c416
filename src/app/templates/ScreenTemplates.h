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
  static constexpr const char* PAUSE_BUTTON = "PauseButton";
  static constexpr const char* GOAL_CARD = "GoalCard";
  static constexpr const char* INTRO_CARD = "IntroCard";

  // The HUD's top bar, in reference units down from the safe top: the
  // counters' pills at the left, the level pill in the middle, the pause and
  // settings buttons at the right under the console's button. The camera
  // keeps the grid below these bands (see CameraResolution).
  static constexpr float TOP_MARGIN = 36;
  static constexpr float ROUND_BUTTON = 120;
  static constexpr float ROUND_BUTTONS_TOP = 240;
  // Everything across the width, with a little air under the lowest part.
  static constexpr float HUD_TOP_BAND = ROUND_BUTTONS_TOP + ROUND_BUTTON + 24;
  // The level pill alone, over the middle of the screen.
  static constexpr float HUD_CENTER_BAND = 40 + 96 + 24;
  // On a landscape screen the level pill stands in the right column under
  // the round buttons, and the first tutorial's card at the left beside the
  // board: nothing stays over the middle, and the board takes the height.
  static constexpr float HUD_CENTER_BAND_LANDSCAPE = 0;
  // How far in from either side the corner parts reach: the counters'
  // pills (300 wide), the two round buttons side by side, the console's button.
  static constexpr float HUD_SIDE_WIDTH = 36 + 300 + 24;

  static void Register(engine::TemplateRegistry& registry);
};
