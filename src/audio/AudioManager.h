#pragma once
// The game's sound: makes the clips from the audio configuration's recipes
// (once per run: the engine's audio keeps them across levels), keeps the music
// and effects switched as the progress record says, and plays the game's
// sounds. Sounds with a bus message (a castle hit, the end of a level, the
// flight off the field) are played from here; the subsystems call Play for
// the rest (arrows, deaths, barricades, the combo banner, buttons).
#include <cstdint>

#include "platform/scene/Component.h"
#include "types/GameState.h"
#include "types/Sound.h"

class AudioConfiguration;
class GameManager;
template <class T>
class ListenerSet;

class AudioManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AudioConfiguration* audioConfig, GameManager* gameManager);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // `sound` through the live manager; nothing when there is none (tests of a
  // subsystem on its own, tools).
  static void Play(Sound sound);
  // The same, its pitch raised by `pitchScale` (the combo's tier).
  static void Play(Sound sound, float pitchScale);
  // The refused tap's soft sound (AudioConfiguration::REFUSED_TAP_CLIP).
  static void PlayRefusedTap();
  static AudioManager* Instance() { return instance; }

  // One clip of the sound's array, drawn at random, at the sound's pitch.
  void PlaySound(Sound sound, float pitchScale = 1);
  // The progress record's musicOn and sfxOn, applied to the mix; the settings
  // call it after every switch.
  void ApplySettings();

 private:
  void OnGameStatePreChange(GameState next, GameState previous);
  void OnCastleHit();
  void OnRun();
  // A draw in [0, 1) from the sound's own generator: which clip and what
  // pitch never touch the game's shared random source, so a seeded game
  // plays the same with sound or without.
  float Draw();

  static const ListenerSet<AudioManager> LISTENERS;
  static inline AudioManager* instance = nullptr;
  AudioConfiguration* audioConfig = nullptr;
  GameManager* gameManager = nullptr;
  uint32_t drawState = 0x9e3779b9u;
};
