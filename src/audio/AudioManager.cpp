/*
 * Registers the configured clips with the engine's audio and turns game messages and static Play
 * calls into effects. Dependencies come first, then Awake adds clips and volumes, and Start
 * applies the player's switches. OnEnable makes this the live instance that the static calls go
 * through.
 */
#include "audio/AudioManager.h"

#include "core/AudioConfiguration.h"
#include "core/GameManager.h"
#include "core/ListenerSet.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/core/Container.h"
#include "platform/core/Log.h"

void AudioManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AudioConfiguration>(), c.Resolve<GameManager>());
}

// Neither pointer is checked later, so both must be set before Awake.
void AudioManager::DependencyInjection(AudioConfiguration* audio, GameManager* game) {
  audioConfig = audio;
  gameManager = game;
}

void AudioManager::Awake() {
  engine::Audio& audio = engine::Audio::Current();
  // The sound keeps each clip's recipe, not its samples: the device holds those.
  for (const auto& entry : audioConfig->Recipes) {
    if (audio.HasClip(entry.first)) continue;
    // Name and recipe are captured by value, so the callback does not depend on the loop's
    // `entry`.
    audio.AddClip(entry.first, [name = entry.first, recipe = entry.second] {
      return engine::Synth::Render(name, recipe);
    });
  }
  if (!audioConfig->Music.voices.empty() && !audio.HasClip(AudioConfiguration::MUSIC_CLIP)) {
    try {
      audio.AddClip(AudioConfiguration::MUSIC_CLIP, [music = audioConfig->Music] {
        return engine::Synth::RenderMusic(AudioConfiguration::MUSIC_CLIP, music);
      });
    } catch (const engine::MusicError& e) {
      // A bad music recipe costs only the music: the volumes below are still set.
      engine::Log::Error(std::string("AudioConfiguration.Music: ") + e.what());
    }
  }
  audio.SetMusicVolume(audioConfig->MusicVolume);
  audio.SetEffectsVolume(audioConfig->EffectsVolume);
}

// The progress record is read as the managers wake: it is settled by now.
void AudioManager::Start() { ApplySettings(); }

constinit const ListenerSet<AudioManager> AudioManager::LISTENERS{
    Listen<Message::PreGameStateChange, &AudioManager::OnGameStatePreChange>(
        ListenerPriority::SOUND),
    Listen<Message::OnAttack, &AudioManager::OnCastleHit>(ListenerPriority::SOUND),
    Listen<Message::Run, &AudioManager::OnRun>(ListenerPriority::SOUND),
};

void AudioManager::OnEnable() {
  instance = this;
  LISTENERS.AddAll(this);
}

// If another manager has been enabled meanwhile, it is the live one and must not be cleared.
void AudioManager::OnDisable() {
  if (instance == this) instance = nullptr;
  LISTENERS.RemoveAll(this);
}

void AudioManager::Play(Sound sound) {
  if (instance) instance->PlaySound(sound);
}

void AudioManager::Play(Sound sound, float pitchScale) {
  if (instance) instance->PlaySound(sound, pitchScale);
}

void AudioManager::PlayRefusedTap() {
  if (!instance || !instance->audioConfig->Recipes.count(AudioConfiguration::REFUSED_TAP_CLIP))
    return;
  engine::Audio::Current().PlayEffect(AudioConfiguration::REFUSED_TAP_CLIP);
}

// A xorshift step, whose state must never be zero or it would stay zero. Keeping the top 24 bits
// fits a float exactly, so the largest result is 16777215/16777216, still below 1.
float AudioManager::Draw() {
  drawState ^= drawState << 13;
  drawState ^= drawState >> 17;
  drawState ^= drawState << 5;
  return static_cast<float>(drawState >> 8) / static_cast<float>(1u << 24);
}

void AudioManager::PlaySound(Sound sound, float pitchScale) {
  // A null array also stops numbers outside 0..19 before they index Pitches.
  const AudioConfiguration::Clips* clips = audioConfig->GetSoundArray(static_cast<int>(sound));
  if (!clips || clips->empty()) return;
  // With 3 clips a draw of 0.5 gives 1.5, so clip 1. The check below falls back to clip 0 should
  // rounding reach the size.
  const size_t pick = static_cast<size_t>(Draw() * static_cast<float>(clips->size()));
  const float pitch =
      pitchScale * PitchFactor(audioConfig->Pitches[static_cast<size_t>(sound)], Draw());
  engine::Audio::Current().PlayEffect((*clips)[pick < clips->size() ? pick : 0], pitch);
}

void AudioManager::ApplySettings() {
  engine::Audio& audio = engine::Audio::Current();
  const PlayerProgress& progress = gameManager->Progress;
  audio.SetEffectsOn(progress.sfxOn);
  audio.SetMusicOn(progress.musicOn);
  // Without a music clip the switch is still set, but nothing is started.
  if (progress.musicOn && audio.HasClip(AudioConfiguration::MUSIC_CLIP))
    audio.PlayMusic(AudioConfiguration::MUSIC_CLIP);
}

// Only the state being entered counts; those other than a win or a loss make no sound.
void AudioManager::OnGameStatePreChange(GameState next, GameState) {
  if (next == GameState::GameOverWin) PlaySound(Sound::Win);
  if (next == GameState::GameOverLose) PlaySound(Sound::Lose);
}

void AudioManager::OnCastleHit() { PlaySound(Sound::CastleHit); }

void AudioManager::OnRun() { PlaySound(Sound::Jump); }
