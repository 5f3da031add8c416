#pragma once
// The game's sound: short effects on a pool of voices and one looping music
// track, each with its own volume and on/off switch. One per engine
// (`Audio::Current()`), made on first use; it keeps its clips and its music
// across scene loads.
//
// Without an output (tests, bots, a machine with no sound device) everything
// works the same and nothing is heard: requests are still accounted, so the
// game's triggers can be tested headless. Requests made during a frame start
// together at its end; several of one clip in one frame play once, a little
// louder, so a volley of twenty arrows is one whoosh, not twenty.
//
// The mix never clips: the facility keeps the sum of the sounding clips' peaks
// (times their gains, plus the music's) under `HEADROOM`. A new effect that
// would not fit first turns the music down (to `MUSIC_DUCK_FLOOR` of its
// volume at most; it comes back over a fraction of a second once there is
// room), so a castle hit is heard over the tune; then, if it still does not
// fit, it turns every sounding effect down with it, as a compressor would: a
// busy moment is as loud as a calm one, and nothing is left out while a
// voice is free.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"

namespace engine {

class Engine;

class Audio {
 public:
  static constexpr int VOICES = 24;  // voice 0 carries the music
  static constexpr float HEADROOM = 0.85f;
  static constexpr float MUSIC_DUCK_FLOOR = 0.5f;

  explicit Audio(Engine& engine);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static Audio& Current();

  // Opens the system's sound device; false (with one info line in the log)
  // when there is none, and the game goes on silent.
  bool OpenDevice();
  // Renders the mix as the engine's clock advances and writes it to a WAV file
  // at `path` when the output closes (CloseOutput, or the engine's end).
  bool OpenRecording(const std::string& path, int sampleRate = 44100);
  // Ends the output; false (and the log says why) if a recording could not be written.
  bool CloseOutput();
  bool HasOutput() const { return output != nullptr; }

  // Adds or replaces a clip by name; its samples are kept for the outputs.
  void AddClip(AudioClip clip);
  // Adds or replaces a clip that `make` renders, the same samples every time
  // (a synthesised sound). Only its name, length and peak stay here: the
  // samples go to the output, which keeps its own copy, and are made again
  // when another output opens. So a sound is held once while a device plays
  // it, and not at all without one. Whatever `make` throws (a tune it cannot
  // read) comes out of this call, and nothing is added.
  void AddClip(const std::string& name, std::function<AudioClip()> make);
  bool HasClip(const std::string& name) const { return clipIds.count(name) != 0; }
  // The clip's length in seconds at pitch 1; 0 for an unknown name.
  double ClipSeconds(const std::string& name) const;
  // Sample frames of clips held here (those added with their samples).
  size_t HeldSamples() const;

  // An effect at `pitch` (1 as recorded, 2 an octave up) and `gain` (0..1).
  // Unknown clips are reported once in the log and ignored.
  void PlayEffect(const std::string& clip, float pitch = 1, float gain = 1);
  // Starts the music loop; the same clip already playing goes on undisturbed.
  void PlayMusic(const std::string& clip);
  void StopMusic();
  const std::string& MusicClip() const { return music; }

  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  float MusicVolume() const { return musicVolume; }
  float EffectsVolume() const { return effectsVolume; }
  // Off silences at once: music pauses where it is silent, effects stop and
  // new ones are dropped.
  void SetMusicOn(bool on);
  void SetEffectsOn(bool on);
  bool MusicOn() const { return musicOn; }
  bool EffectsOn() const { return effectsOn; }

  // What has been started, for tests and tools.
  struct Started {
    std::string clip;
    float gain = 0;  // before the effects volume
    float pitch = 1;
    int64_t frame = 0;  // the engine frame it started in
    int requests = 1;
  };
  // The latest effects started (the oldest are dropped past a few thousand).
  const std::vector<Started>& StartedEffects() const { return started; }
  int SoundingEffects() const;
  // Sum of the sounding voices' peak levels, music included (kept ≤ HEADROOM).
  float PeakLoad() const;
  // The share of its volume the music plays at now: 1, or less while effects need the room.
  float MusicDuck() const { return musicDuck; }

 private:
  struct Request {
    int clipId;
    float pitch, gain;
    int count;
  };
  struct Clip {
    AudioClip clip;  // no samples when `make` renders them
    std::function<AudioClip()> make;
    double seconds = 0;
  };
  struct Voice {
    int clipId = -1;
    float gain = 0;     // before the effects volume
    double endsAt = 0;  // real time
  };

  void EndFrame();
  double Now() const;
  float ClipPeak(int clipId) const;
  int Store(Clip clip);
  void UploadAll();
  float MusicLoad() const;
  float FullMusicLoad() const;
  void SetMusicDuck(float duck);
  void RecoverMusic(double seconds);
  int FreeVoice();

  Engine& engine;
  int systemId = -1;
  std::unique_ptr<AudioOutput> output;
  std::vector<Clip> clips;
  std::unordered_map<std::string, int> clipIds;
  std::vector<std::string> reportedUnknown;
  std::vector<Request> pending;
  std::vector<Voice> voices;
  std::vector<Started> started;
  std::string music;
  float musicVolume = 0.35f;
  float effectsVolume = 0.7f;
  float musicDuck = 1.0f;
  bool musicOn = true;
  bool effectsOn = true;
};

}  // namespace engine
