/*
 * Copies the settings from the progress record into the switches in Awake, and on a change copies
 * the switches back, passes them to the audio and has the game manager update the progress. The
 * game manager must be injected before Awake, which reads the record.
 */
#include "ui/GUISettings.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "platform/core/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/GUIManager.h"
#include "ui/GamePause.h"

void GUISettings::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>(), c.Resolve<GUIManager>());
}

void GUISettings::DependencyInjection(GameManager* game, GUIManager* gui) {
  gameManager = game;
  guiManager = gui;
}

void GUISettings::Awake() {
  const PlayerProgress& p = gameManager->Progress;
  const std::pair<engine::ui::Toggle*, bool> toggles[] = {{Music, p.musicOn},
                                                          {Effects, p.sfxOn},
                                                          {Vibration, p.hapticOn},
                                                          {Shapes, p.colorBlindShapes}};
  for (const auto& [toggle, on] : toggles) {
    // A switch the template lacks is skipped here and in Changed, so its setting keeps its stored
    // value.
    if (!toggle) continue;
    // Set silently and before the listener is added, so filling in the panel does not count as a
    // change and write the record.
    toggle->SetIsOnWithoutNotify(on);
    toggle->onValueChanged.AddListener([this](bool) { Changed(); }, this);
  }
  if (Done) Done->onClick.AddListener([this] { Close(); }, this);
}

void GUISettings::OnEnable() { GamePause::Hold(this); }

void GUISettings::OnDisable() { GamePause::Release(this); }

void GUISettings::OnDestroy() { GamePause::Release(this); }

void GUISettings::Close() {
  AudioManager::Play(Sound::Click);
  // The game goes on as the panel starts to fade, not after.
  GamePause::Release(this);
  guiManager->RemoveGUIScreen(GUIScreenType::Settings);
}

void GUISettings::Changed() {
  PlayerProgress& p = gameManager->Progress;
  // Every switch present is read, whichever one changed; the others still hold the values already
  // in the record.
  if (Music) p.musicOn = Music->IsOn();
  if (Effects) p.sfxOn = Effects->IsOn();
  if (Vibration) p.hapticOn = Vibration->IsOn();
  if (Shapes) p.colorBlindShapes = Shapes->IsOn();
  // Applied before the click is played, so the new settings reach the audio first.
  if (AudioManager* audio = AudioManager::Instance()) audio->ApplySettings();
  AudioManager::Play(Sound::Click);
  gameManager->UpdateProgress();
}
