#pragma once
// Names of the templates that content refers to. The templates themselves are
// registered by the app (src/app); content files name them with these texts.
namespace TemplateNames {

inline constexpr const char* ENEMY = "Enemy";
inline constexpr const char* BARRICADE = "Barricade";
inline constexpr const char* ARROW = "Arrow";
inline constexpr const char* HAND = "Hand";
inline constexpr const char* DARK_BACKGROUND = "DarkBackground";
inline constexpr const char* ICE_CUBE = "IceCube";

// Death puffs, one per colour in MatColor order.
inline constexpr const char* DEATH_PUFF_BLUE = "DeathPuff_Blue";
inline constexpr const char* DEATH_PUFF_GREEN = "DeathPuff_Green";
inline constexpr const char* DEATH_PUFF_PURPLE = "DeathPuff_Purple";
inline constexpr const char* DEATH_PUFF_RED = "DeathPuff_Red";
inline constexpr const char* DEATH_PUFF_YELLOW = "DeathPuff_Yellow";
inline constexpr const char* FIRE_EXPLOSION = "FireExplosion";
inline constexpr const char* LIGHTNING_EXPLOSION = "LightningExplosion";
inline constexpr const char* LIGHTNING_STRIKE = "LightningStrike";
inline constexpr const char* ICE_TRAIL = "IceTrail";
inline constexpr const char* HELMET_PARTICLE = "HelmetParticle";
// Golden sparks over a big combo; the grid sets how many.
inline constexpr const char* COMBO_BURST = "ComboBurst";

// Level objects (castle, turrets, spawn points), by the largest grid they frame:
// small up to 5 x 7 with two queues, medium up to 6 x 8 with two queues,
// large up to 7 x 10 with three queues.
inline constexpr const char* LEVEL_SMALL = "Level_Small";
inline constexpr const char* LEVEL_MEDIUM = "Level_Medium";
inline constexpr const char* LEVEL_LARGE = "Level_Large";

// Screens.
inline constexpr const char* GAMEPLAY_SCREEN = "GameplayScreen";
inline constexpr const char* WIN_POPUP = "WinPopup";
inline constexpr const char* LOSE_POPUP = "LosePopup";
inline constexpr const char* NO_MOVES_NOTICE = "NoMovesNotice";
inline constexpr const char* SETTINGS_POPUP = "SettingsPopup";
inline constexpr const char* PAUSE_POPUP = "PausePopup";

}  // namespace TemplateNames
