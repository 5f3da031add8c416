/*
 * Keeps the account of which clip sounds on which voice and mirrors it into an output when one is
 * open, so the same bookkeeping runs without one. Effect requests gather in a pending list until
 * the Late step of the frame, which frees ended voices, lets the music recover, then fits and
 * starts the new effects. Music and volume changes reach the output at once. A clip's id is its
 * index in the clip list, and the output uses the same id, so clips are replaced in place and not
 * removed.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr int kMusicVoice = 0;
// Several requests of one clip in a frame play once, this much louder at most.
constexpr float kMaxMergeBoost = 1.5f;
constexpr size_t kStartedKept = 4096;
// A ducked tune comes back from the floor to full in about half a second.
constexpr float kMusicRecoveryPerSecond = 1.5f;
}  // namespace

Audio::Audio(Engine& e) : engine(e) {
  voices.resize(VOICES);
  systemId = engine.AddFrameSystem(FrameStage::Late, [this] { EndFrame(); });
}

Audio::~Audio() {
  // Closing first lets a recording write its file. The frame system holds this object, so it must
  // be removed before the object goes.
  CloseOutput();
  engine.RemoveFrameSystem(systemId);
}

Audio& Audio::Current() { return Engine::Current().Service<Audio>(); }

bool Audio::OpenDevice() {
  CloseOutput();
  std::string error;
  output = AudioOutput::OpenDevice(VOICES, error);
  if (!output) {
    Log::Info("Sound: " + error + "; the game plays silent");
    return false;
  }
  UploadAll();
  return true;
}

bool Audio::OpenRecording(const std::string& path, int sampleRate) {
  CloseOutput();
  std::string error;
  output = AudioOutput::OpenRecording(path, sampleRate, VOICES, error);
  if (!output) {
    Log::Warning("Sound: cannot record to " + path + ": " + error);
    return false;
  }
  UploadAll();
  return true;
}

// A new output gets every clip, made again where only its recipe is kept
// (one at a time, so only one clip's samples exist here at once), and the
// music goes on from its start.
void Audio::UploadAll() {
  for (size_t id = 0; id < clips.size(); ++id) {
    const Clip& held = clips[id];
    if (!held.make) {
      output->Upload(static_cast<int>(id), held.clip);
      continue;
    }
    try {
      AudioClip made = held.make();
      made.name = held.clip.name;
      output->Upload(static_cast<int>(id), made);
    } catch (const std::exception& e) {
      Log::Error("Sound: the clip '" + held.clip.name + "' could not be made again: " + e.what());
      // The clip goes up without samples so that its id is still filled and the ids keep counting
      // up without a gap.
      output->Upload(static_cast<int>(id), held.clip);
    }
  }
  if (!music.empty()) {
    // PlayMusic returns early for the name already in music, so the name is copied and cleared
    // before the restart.
    const std::string restart = music;
    music.clear();
    PlayMusic(restart);
  }
}

bool Audio::CloseOutput() {
  if (!output) return true;
  std::string error;
  const bool ok = output->Finish(error);
  if (!ok) Log::Error("Sound: the recording was not written: " + error);
  output.reset();
  return ok;
}

// A replaced clip keeps its id, so voices and pending requests that refer to it stay valid. The
// name is read before the clip is moved away.
int Audio::Store(Clip clip) {
  auto found = clipIds.find(clip.clip.name);
  int id;
  if (found != clipIds.end()) {
    id = found->second;
    clips[static_cast<size_t>(id)] = std::move(clip);
  } else {
    id = static_cast<int>(clips.size());
    clipIds.emplace(clip.clip.name, id);
    clips.push_back(std::move(clip));
  }
  return id;
}

void Audio::AddClip(AudioClip clip) {
  // Measured before the move below, which takes the samples the length is computed from.
  const double seconds = clip.Seconds();
  const int id = Store({std::move(clip), nullptr, seconds});
  if (output) output->Upload(id, clips[static_cast<size_t>(id)].clip);
}

void Audio::AddClip(const std::string& name, std::function<AudioClip()> make) {
  // Runs before anything is stored, so a throw leaves the clips as they were.
  AudioClip made = make();
  made.name = name;
  Clip held;
  held.clip.name = name;
  held.clip.sampleRate = made.sampleRate;
  // The load sums need the peak even though the samples are not kept.
  held.clip.peak = made.peak;
  held.seconds = made.Seconds();
  held.make = std::move(make);
  const int id = Store(std::move(held));
  if (output) output->Upload(id, made);
}

double Audio::ClipSeconds(const std::string& name) const {
  auto found = clipIds.find(name);
  return found == clipIds.end() ? 0.0 : clips[static_cast<size_t>(found->second)].seconds;
}

size_t Audio::HeldSamples() const {
  size_t n = 0;
  for (const Clip& c : clips) n += c.clip.samples.size();
  return n;
}

void Audio::PlayEffect(const std::string& clip, float pitch, float gain) {
  // Written as negated comparisons so that NaN is refused too. A positive pitch also keeps the
  // division in EndFrame valid.
  if (!effectsOn || !(gain > 0) || !(pitch > 0)) return;
  auto found = clipIds.find(clip);
  if (found == clipIds.end()) {
    if (std::find(reportedUnknown.begin(), reportedUnknown.end(), clip) == reportedUnknown.end()) {
      reportedUnknown.push_back(clip);
      Log::Warning("Sound: no clip named '" + clip + "'");
    }
    return;
  }
  for (Request& r : pending) {
    if (r.clipId != found->second) continue;
    // The loudest request sets the gain and the first one sets the pitch; the count raises the
    // gain later, in EndFrame.
    r.gain = std::max(r.gain, gain);
    ++r.count;
    return;
  }
  pending.push_back({found->second, pitch, std::min(gain, 1.0f), 1});
}

void Audio::PlayMusic(const std::string& clip) {
  if (clip == music) return;
  auto found = clipIds.find(clip);
  if (found == clipIds.end()) {
    Log::Warning("Sound: no music clip named '" + clip + "'");
    return;
  }
  // Recorded without an output and with music off as well. When off, the track starts at gain 0,
  // so switching it on needs only a gain change.
  music = clip;
  voices[kMusicVoice].clipId = found->second;
  if (output)
    output->Start(kMusicVoice, found->second, musicOn ? musicVolume * musicDuck : 0.0f, 1.0f, true);
}

void Audio::StopMusic() {
  music.clear();
  voices[kMusicVoice].clipId = -1;
  if (output) output->Stop(kMusicVoice);
}

void Audio::SetMusicVolume(float volume) {
  musicVolume = std::clamp(volume, 0.0f, 1.0f);
  // Setting the same duck again sends the new gain to the output.
  SetMusicDuck(musicDuck);
}

void Audio::SetEffectsVolume(float volume) {
  effectsVolume = std::clamp(volume, 0.0f, 1.0f);
  if (!output) return;
  for (int v = 1; v < VOICES; ++v)
    if (voices[static_cast<size_t>(v)].clipId >= 0)
      output->SetGain(v, voices[static_cast<size_t>(v)].gain * effectsVolume);
}

void Audio::SetMusicOn(bool on) {
  musicOn = on;
  SetMusicDuck(musicDuck);
}

void Audio::SetEffectsOn(bool on) {
  effectsOn = on;
  if (on) return;
  // Requests made earlier in this frame would otherwise still start at its end.
  pending.clear();
  for (int v = 1; v < VOICES; ++v) {
    Voice& voice = voices[static_cast<size_t>(v)];
    if (voice.clipId < 0) continue;
    voice.clipId = -1;
    if (output) output->Stop(v);
  }
}

int Audio::SoundingEffects() const {
  int n = 0;
  for (int v = 1; v < VOICES; ++v)
    if (voices[static_cast<size_t>(v)].clipId >= 0) ++n;
  return n;
}

double Audio::Now() const { return engine.GetTime().realtime; }

float Audio::ClipPeak(int clipId) const {
  return clipId >= 0 ? clips[static_cast<size_t>(clipId)].clip.peak : 0.0f;
}

float Audio::FullMusicLoad() const {
  // The music's peak before ducking. It is 0 when music is off, which leaves the whole headroom to
  // the effects.
  return musicOn && !music.empty() ? ClipPeak(voices[kMusicVoice].clipId) * musicVolume : 0.0f;
}

float Audio::MusicLoad() const { return FullMusicLoad() * musicDuck; }

void Audio::SetMusicDuck(float duck) {
  musicDuck = std::clamp(duck, MUSIC_DUCK_FLOOR, 1.0f);
  if (output && !music.empty())
    output->SetGain(kMusicVoice, musicOn ? musicVolume * musicDuck : 0.0f);
}

// The music climbs back towards full as the effects leave it room.
void Audio::RecoverMusic(double seconds) {
  if (musicDuck >= 1.0f) return;
  const float full = FullMusicLoad();
  // The share of full music that fits beside the effects. With full 0.28 and effects at 0.65, room
  // is 0.2 / 0.28, about 0.71; a duck of 0.5 then rises by 1.5 times the frame's seconds, no
  // further than 0.71.
  const float room = full > 0 ? (HEADROOM - (PeakLoad() - MusicLoad())) / full : 1.0f;
  const float step = kMusicRecoveryPerSecond * static_cast<float>(seconds);
  if (room > musicDuck) SetMusicDuck(std::min(room, musicDuck + step));
}

float Audio::PeakLoad() const {
  float load = MusicLoad();
  for (int v = 1; v < VOICES; ++v) {
    const Voice& voice = voices[static_cast<size_t>(v)];
    if (voice.clipId >= 0) load += ClipPeak(voice.clipId) * voice.gain * effectsVolume;
  }
  return load;
}

int Audio::FreeVoice() {
  for (int v = 1; v < VOICES; ++v)
    if (voices[static_cast<size_t>(v)].clipId < 0) return v;
  return -1;
}

void Audio::EndFrame() {
  const double now = Now();
  for (int v = 1; v < VOICES; ++v) {
    Voice& voice = voices[static_cast<size_t>(v)];
    // Ended voices are freed first, so their load no longer counts and the new requests can use
    // them.
    if (voice.clipId >= 0 && voice.endsAt <= now) voice.clipId = -1;
  }
  RecoverMusic(engine.GetTime().unscaledDeltaTime);
  for (const Request& r : pending) {
    const int v = FreeVoice();
    // With no voice free, the remaining requests are dropped, since pending is cleared below.
    if (v < 0) break;
    const float peak = ClipPeak(r.clipId);
    // Two requests give 1.41 times the gain; three would give 1.73 and are held to 1.5.
    float gain = r.gain * std::min(kMaxMergeBoost, std::sqrt(static_cast<float>(r.count)));
    gain = std::min(gain, 1.0f);
    // Over the headroom, every sounding effect and the new one are turned
    // down together, so the newest sound is heard and the sum still fits.
    const float want = peak * gain * effectsVolume;
    const float effectsLoad = PeakLoad() - MusicLoad();
    // The music makes room first, as far as its floor.
    const float full = FullMusicLoad();
    // Say full is 0.28, want 0.6 and the other effects 0.3. The quotient is negative, so the duck
    // stops at its floor of 0.5 and the music keeps 0.14.
    if (full > 0 && want + effectsLoad + MusicLoad() > HEADROOM)
      SetMusicDuck(std::min(musicDuck, (HEADROOM - want - effectsLoad) / full));
    const float room = HEADROOM - MusicLoad();
    if (want + effectsLoad > room && want + effectsLoad > 0) {
      // Continuing those numbers, room is 0.71 against 0.9, so the scale is about 0.79. Sounding
      // voices keep the reduced gain until they end.
      const float scale = std::max(room, 0.0f) / (want + effectsLoad);
      gain *= scale;
      for (int other = 1; other < VOICES; ++other) {
        Voice& sounding = voices[static_cast<size_t>(other)];
        if (sounding.clipId < 0) continue;
        sounding.gain *= scale;
        if (output) output->SetGain(other, sounding.gain * effectsVolume);
      }
    }
    Voice& voice = voices[static_cast<size_t>(v)];
    // Voice v is claimed only after the loop above, which skips it as free; otherwise the new gain
    // would be scaled twice.
    voice.clipId = r.clipId;
    voice.gain = gain;
    // Pitch shortens the clip: one second at pitch 2 ends after half a second.
    voice.endsAt = now + clips[static_cast<size_t>(r.clipId)].seconds / r.pitch;
    if (output) output->Start(v, r.clipId, gain * effectsVolume, r.pitch, false);
    started.push_back({clips[static_cast<size_t>(r.clipId)].clip.name, gain, r.pitch,
                       engine.GetTime().frameCount, r.count});
  }
  pending.clear();
  // Dropping half at once keeps the erase rare: at 4097 entries the oldest 2048 go.
  if (started.size() > kStartedKept)
    started.erase(started.begin(), started.begin() + kStartedKept / 2);
  // Comes last, so a recording mixes this frame's time with the new effects already started.
  if (output) output->Advance(engine.GetTime().unscaledDeltaTime);
}

}  // namespace engine
