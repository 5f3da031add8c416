#pragma once
// The settings panel, the pause menu and the HUD's gear button. Laid out on
// the screens' reference canvas; both panels hold the game while open and fade
// on real time.
//
// Settings: a card with four switches (Music, Sound effects, Vibration,
// Colour-blind shapes) and a DONE button. Pause: a card with RESUME and
// SETTINGS.
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

class SettingsTemplates {
 public:
  static constexpr int PAUSE_SORT_ORDER = 210;
  static constexpr int SETTINGS_SORT_ORDER = 220;

  // Object names that tools and tests find the parts by.
  static constexpr const char* GEAR_BUTTON = "GearButton";
  static constexpr const char* MUSIC_SWITCH = "MusicSwitch";
  static constexpr const char* EFFECTS_SWITCH = "EffectsSwitch";
  static constexpr const char* VIBRATION_SWITCH = "VibrationSwitch";
  static constexpr const char* SHAPES_SWITCH = "ShapesSwitch";
  static constexpr const char* DONE_BUTTON = "DoneButton";
  static constexpr const char* RESUME_BUTTON = "ResumeButton";
  static constexpr const char* SETTINGS_BUTTON = "SettingsButton";

  static void Register(engine::TemplateRegistry& registry);
  // The gear in the top-right corner of `parent` (the HUD's safe area), below
  // the console's button; a click opens the settings.
  static void Gear(engine::GameObject& parent);
};
