// The settings panel and the pause menu, driven through the interface as a
// player would: the gear, the switches, Done, and the desktop's keys.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/templates/SettingsTemplates.h"
#include "core/ContentLoader.h"
#include "platform/audio/Audio.h"
#include "platform/device/Haptics.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "support/TurnHarness.h"
#include "ui/GUISettings.h"
#include "ui/GamePause.h"

namespace {

using testsupport::TurnHarness;

class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's own screens: the HUD with its gear, the panel, the pause menu.
    static const std::shared_ptr<GUIConfiguration> screens =
        ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR).Content()->GUI;
    ASSERT_NE(screens, nullptr);
    h.content->GUI = screens;
    level = h.AddLevel("Panel", 3, 4, 2);
    h.WriteProgress(Board());
  }
  PlayerProgress Board() {
    return TurnHarness::Resume(level, "Panel", {"nr nr nb", "nr nb nb", ".. .. ..", ".. .. .."});
  }
  engine::GameObject* Part(const char* name) { return h.Scene().Find(name); }
  // Clicks a part by name; true when its click ran.
  bool Click(const char* name) {
    engine::GameObject* part = Part(name);
    EXPECT_NE(part, nullptr) << name;
    if (!part) return false;
    engine::GameObject* clicked = engine::ui::EventSystem::Current()->Click(*part);
    h.Frames(1);
    return clicked != nullptr;
  }
  void OpenSettings() {
    ASSERT_TRUE(Click(SettingsTemplates::GEAR_BUTTON));
    h.Frames(20);  // faded in, on real time
    ASSERT_NE(h.Scene().FindObjectOfType<GUISettings>(), nullptr);
  }
  bool SwitchOn(const char* row) {
    engine::GameObject* r = Part(row);
    return r && r->GetComponentInChildren<engine::ui::Toggle>()->IsOn();
  }
  bool FlipSwitch(const char* row) {
    engine::GameObject* r = Part(row);
    EXPECT_NE(r, nullptr) << row;
    if (!r) return false;
    auto* toggle = r->GetComponentInChildren<engine::ui::Toggle>();
    const bool clicked = engine::ui::EventSystem::Current()->Click(toggle->gameObject()) != nullptr;
    h.Frames(1);
    return clicked;
  }

  // A cell whose enemy has a neighbour of its colour: a tap there is a turn.
  engine::Vec2Int Group() {
    GridManager& g = h.Grid();
    for (int x = 0; x < g.Width(); ++x)
      for (int y = 0; y < g.Height(); ++y) {
        Enemy* e = g.Grid(x, y)->Enemy;
        if (!e) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (x + dx >= g.Width() || y + dy >= g.Height()) continue;
          Enemy* n = g.Grid(x + dx, y + dy)->Enemy;
          if (n && n->Color == e->Color) return {x, y};
        }
      }
    ADD_FAILURE() << "no group on the board";
    return {0, 0};
  }

  TurnHarness h;
  int level = 0;
};

TEST_F(SettingsPanelTest, TheSwitchesChangeTheRecordAndSurviveARestart) {
  h.Start();
  ASSERT_TRUE(h.Settle());
  OpenSettings();
  for (const char* row : {SettingsTemplates::MUSIC_SWITCH, SettingsTemplates::EFFECTS_SWITCH,
                          SettingsTemplates::VIBRATION_SWITCH})
    EXPECT_TRUE(SwitchOn(row)) << row;
  EXPECT_FALSE(SwitchOn(SettingsTemplates::SHAPES_SWITCH));

  struct Flip {
    const char* row;
    bool PlayerProgress::*field;
  };
  const Flip flips[] = {{SettingsTemplates::MUSIC_SWITCH, &PlayerProgress::musicOn},
                        {SettingsTemplates::EFFECTS_SWITCH, &PlayerProgress::sfxOn},
                        {SettingsTemplates::VIBRATION_SWITCH, &PlayerProgress::hapticOn},
                        {SettingsTemplates::SHAPES_SWITCH, &PlayerProgress::colorBlindShapes}};
  for (const Flip& f : flips) {
    SCOPED_TRACE(f.row);
    const bool before = h.Game().Progress.*f.field;
    // Every switch sits in its own row: the click reaches that switch only.
    ASSERT_TRUE(FlipSwitch(f.row));
    EXPECT_EQ(h.Game().Progress.*f.field, !before);
    EXPECT_EQ(SwitchOn(f.row), !before);
  }
  EXPECT_FALSE(engine::Audio::Current().MusicOn());
  EXPECT_FALSE(engine::Audio::Current().EffectsOn());

  // The file was written with each switch: a restart (no quit) reads them back.
  h.Start();
  const PlayerProgress& p = h.Game().Progress;
  EXPECT_FALSE(p.musicOn);
  EXPECT_FALSE(p.sfxOn);
  EXPECT_FALSE(p.hapticOn);
  EXPECT_TRUE(p.colorBlindShapes);
  EXPECT_FALSE(engine::Audio::Current().MusicOn());
  ASSERT_TRUE(h.Settle());
  OpenSettings();
  EXPECT_FALSE(SwitchOn(SettingsTemplates::MUSIC_SWITCH));
  EXPECT_TRUE(SwitchOn(SettingsTemplates::SHAPES_SWITCH));
}

TEST_F(SettingsPanelTest, WhileThePanelIsOpenNothingMovesAndTapsDoNotReachTheBoard) {
  h.WriteProgress(TurnHarness::Fresh(level));
  h.Start();
  h.Frames(3);  // the first wave is running onto the grid
  ASSERT_FALSE(h.Watch().Settled());
  OpenSettings();
  EXPECT_TRUE(GamePause::IsPaused());
  std::map<const void*, engine::Vec3> where;
  for (Enemy* e : h.Enemies().AllEnemies()) where[e] = e->transform().Position();
  ASSERT_FALSE(where.empty());
  const double before = engine::Time::Now();
  h.Seconds(10);
  EXPECT_EQ(engine::Time::Now(), before) << "no game time passed";
  for (Enemy* e : h.Enemies().AllEnemies()) EXPECT_EQ(e->transform().Position(), where[e]);
  EXPECT_FALSE(h.Watch().Settled());

  ASSERT_TRUE(Click(SettingsTemplates::DONE_BUTTON));
  EXPECT_FALSE(GamePause::IsPaused());
  ASSERT_TRUE(h.Settle());
  // Settled, then paused again: a tap on the board does not start a turn.
  const engine::Vec2Int cell = Group();
  OpenSettings();
  EXPECT_FALSE(h.TapCell(cell.x, cell.y));
  ASSERT_TRUE(Click(SettingsTemplates::DONE_BUTTON));
  h.Frames(20);
  EXPECT_TRUE(h.TapCell(cell.x, cell.y));
}

TEST_F(SettingsPanelTest, VibrationOffMeansNoPulse) {
  for (bool haptic : {true, false}) {
    SCOPED_TRACE(haptic ? "vibration on" : "vibration off");
    PlayerProgress p = Board();
    p.hapticOn = haptic;
    h.WriteProgress(p);
    h.Start();
    ASSERT_TRUE(h.Settle());
    ASSERT_TRUE(h.TapCell(0, 3));
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(engine::Haptics::PulseCount() > 0, haptic);
  }
}

TEST_F(SettingsPanelTest, EscapeOrPPausesAndResumesAndEscapeClosesTheSettingsFirst) {
  h.Start();
  ASSERT_TRUE(h.Settle());
  h.Runner().Key(engine::KeyCode::Escape);
  h.Frames(15);
  EXPECT_TRUE(GamePause::IsPaused());
  ASSERT_NE(Part(SettingsTemplates::RESUME_BUTTON), nullptr);
  ASSERT_TRUE(Click(SettingsTemplates::SETTINGS_BUTTON));
  h.Frames(15);
  ASSERT_NE(h.Scene().FindObjectOfType<GUISettings>(), nullptr);
  h.Runner().Key(engine::KeyCode::Escape);  // the settings close, the pause menu stays
  h.Frames(15);
  EXPECT_EQ(h.Scene().FindObjectOfType<GUISettings>(), nullptr);
  EXPECT_TRUE(GamePause::IsPaused());
  h.Runner().Key(engine::KeyCode::P);
  h.Frames(15);
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_EQ(Part(SettingsTemplates::RESUME_BUTTON), nullptr);
  h.Runner().Key(engine::KeyCode::P);
  EXPECT_TRUE(GamePause::IsPaused());
}

}  // namespace
