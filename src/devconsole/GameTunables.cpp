#include "devconsole/GameTunables.h"

#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "devconsole/GUISerializable.h"

namespace KIVExtensions::ConfigGUI {

namespace {
bool DeclareGameplay() {
  using C = ::GameplayConfiguration;
  return
      // What a tester tunes in the console while playing; the bounds of every
      // number are the content's (ContentRanges).
      GUISerializableTable<C>()
          .Field("CameraOffset", &C::CameraOffset)
          .Field("RunSpeedMultiplier", &C::RunSpeedMultiplier)
          .Field("WalkSpeedMultiplier", &C::WalkSpeedMultiplier)
          .Field("SpawnInterval", &C::SpawnInterval)
          .Field("FlyightDuration", &C::FlyightDuration)
          .Field("MinComboToShow", &C::MinComboToShow)
          .Field("MinComboForGreat", &C::MinComboForGreat)
          .Field("MinComboForMega", &C::MinComboForMega)
          .Field("MinComboForModifier", &C::MinComboForModifier)
          .Field("TwoStarsHealth", &C::TwoStarsHealth)
          .Field("ThreeStarsHealth", &C::ThreeStarsHealth)
          .Field("PlayerProgressCode", &C::PlayerProgressCode)
          .DestructiveMethod("ClearAllGameFiles", &C::ClearAllGameFiles,
                             "Delete the progress and settings? Tap again")
          .Method("ExportProgress", &C::ExportProgress)
          .Method("ImportProgress", &C::ImportProgress, {"PlayerProgressCode"})
          .Register();
}

bool DeclareLevels() {
  using C = ::LevelsConfiguration;
  return
      // Both Conflict fields change what a saved mid-level snapshot means (its
      // castle's hit points, the level that follows), so saving them asks
      // first. MaxHP's bounds are the content's (ContentRanges); the repeat
      // index depends on the level list, as the content reader checks it.
      GUISerializableTable<C>()
          .Field("LevelRepeatStartIndex", &C::LevelRepeatStartIndex, VariableType::Conflict,
                 [](const C& levels, int32_t index) -> std::optional<std::string> {
                   if (index >= 0 && static_cast<size_t>(index) < levels.Levels.size())
                     return std::nullopt;
                   return "LevelRepeatStartIndex must be inside the " +
                          std::to_string(levels.Levels.size()) + " levels, is " +
                          std::to_string(index);
                 })
          .Field("MaxHP", &C::MaxHP, VariableType::Conflict)
          .DestructiveMethod("SkipToNextLevel", &C::SkipToNextLevel,
                             "Count this level as won? Tap again")
          .DestructiveMethod("ResetToFirstLevel", &C::ResetToFirstLevel,
                             "Go back to level 1? Tap again")
          .Register();
}

bool DeclareGUI() {
  using C = ::GUIConfiguration;
  // The bounds of every number are the content's (ContentRanges).
  return GUISerializableTable<C>()
      .Field("ForceSafeAreaForIphone", &C::ForceSafeAreaForIphone)
      .Field("winPanelDelay", &C::winPanelDelay)
      .Field("winPanelWithExplosivesDelay", &C::winPanelWithExplosivesDelay)
      .Field("privacyPolicyURL", &C::privacyPolicyURL)
      .Field("showScreenTime", &C::showScreenTime)
      .Field("hideScreenTime", &C::hideScreenTime)
      .Field("showPopupTime", &C::showPopupTime)
      .Field("hidePopusTime", &C::hidePopusTime)
      .Register();
}

}  // namespace

bool GameTunables::Declare() { return DeclareGameplay() && DeclareLevels() && DeclareGUI(); }

}  // namespace KIVExtensions::ConfigGUI
