// The sound outputs over OpenAL: OpenAL Soft on the desktop, the browser's
// WebAudio through emscripten's OpenAL on the web. Every OpenAL call of the
// game is in this file. A recording uses OpenAL Soft's loopback device, which
// mixes only when asked, so the recorded sound lines up sample for sample with
// the engine's clock; the browser has no such device and records nothing.
#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/WavFile.h"
#include "platform/storage/FileError.h"

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

namespace engine {

namespace {

class OpenAlOutput : public AudioOutput {
 public:
  OpenAlOutput(ALCdevice* device, ALCcontext* context, int voices)
      : device(device), context(context) {
    alcMakeContextCurrent(context);
    sources.resize(static_cast<size_t>(voices), 0);
    alGenSources(voices, sources.data());
    for (ALuint s : sources) {
      // Every sound comes from where the listener stands: no panning, no fall-off.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0, 0, 0);
      alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    }
  }
  ~OpenAlOutput() override { Close(); }

  int VoiceCount() const override { return static_cast<int>(sources.size()); }

  void Upload(int clipId, const AudioClip& clip) override {
    if (clipId < 0) return;
    if (static_cast<size_t>(clipId) >= buffers.size())
      buffers.resize(static_cast<size_t>(clipId) + 1, 0);
    ALuint& buffer = buffers[static_cast<size_t>(clipId)];
    if (buffer == 0) alGenBuffers(1, &buffer);
    // A buffer must hold something; an empty recipe becomes one silent sample.
    static const int16_t silence = 0;
    const void* data = clip.samples.empty() ? &silence : clip.samples.data();
    const auto bytes =
        static_cast<ALsizei>(clip.samples.empty() ? 2 : clip.samples.size() * sizeof(int16_t));
    alBufferData(buffer, AL_FORMAT_MONO16, data, bytes, clip.sampleRate);
  }

  void Start(int voice, int clipId, float gain, float pitch, bool loop) override {
    if (!ValidVoice(voice) || clipId < 0 || static_cast<size_t>(clipId) >= buffers.size()) return;
    const ALuint s = sources[static_cast<size_t>(voice)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers[static_cast<size_t>(clipId)]));
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(s);
  }

  void Stop(int voice) override {
    if (ValidVoice(voice)) alSourceStop(sources[static_cast<size_t>(voice)]);
  }

  void SetGain(int voice, float gain) override {
    if (ValidVoice(voice)) alSourcef(sources[static_cast<size_t>(voice)], AL_GAIN, gain);
  }

 protected:
  void Close() {
    if (!context) return;
    alcMakeContextCurrent(context);
    for (ALuint s : sources) alSourceStop(s);
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (ALuint b : buffers)
      if (b) alDeleteBuffers(1, &b);
    sources.clear();
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  ALCdevice* device;
  ALCcontext* context;

 private:
  bool ValidVoice(int voice) const {
    return voice >= 0 && static_cast<size_t>(voice) < sources.size();
  }

  std::vector<ALuint> sources;
  std::vector<ALuint> buffers;
};

#ifndef __EMSCRIPTEN__
// Mixes on demand into memory; the file is written when the output finishes.
class OpenAlRecording : public OpenAlOutput {
 public:
  OpenAlRecording(ALCdevice* device, ALCcontext* context, int voices, std::string path, int rate,
                  LPALCRENDERSAMPLESSOFT render)
      : OpenAlOutput(device, context, voices), path(std::move(path)), render(render) {
    wav.sampleRate = rate;
    wav.channels = 2;
  }
  ~OpenAlRecording() override {
    std::string ignored;
    Finish(ignored);
  }

  void Advance(double seconds) override {
    if (!this->device || seconds <= 0) return;
    due += seconds * wav.sampleRate;
    const auto frames = static_cast<size_t>(std::floor(due - static_cast<double>(rendered)));
    if (frames == 0) return;
    // Floats from the mixer, turned into 16-bit samples here without dither,
    // so silence is exactly zero and a clipped sample shows as full scale.
    mixBuffer.resize(frames * 2);
    render(this->device, mixBuffer.data(), static_cast<ALCsizei>(frames));
    wav.samples.reserve(wav.samples.size() + mixBuffer.size());
    for (float s : mixBuffer) {
      const float clamped = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
      wav.samples.push_back(static_cast<int16_t>(std::lround(clamped * 32767.0f)));
    }
    rendered += frames;
  }

  bool Finish(std::string& error) override {
    if (finished) return true;
    finished = true;
    Close();
    try {
      WavFile::Write(path, wav);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    return true;
  }

 private:
  std::string path;
  LPALCRENDERSAMPLESSOFT render;
  WavData wav;
  std::vector<float> mixBuffer;
  double due = 0;
  size_t rendered = 0;
  bool finished = false;
};
#endif

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::OpenDevice(int voices, std::string& error) {
#ifndef __EMSCRIPTEN__
  // A machine without sound is told in one line of our own, not the library's
  // errors; a log level already set (to find a sound problem) is kept.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    error = "the sound device refused a context";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlOutput>(device, context, voices);
}

std::unique_ptr<AudioOutput> AudioOutput::OpenRecording(const std::string& path, int sampleRate,
                                                        int voices, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)path;
  (void)sampleRate;
  (void)voices;
  error = "the browser cannot record the mix";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "the sound library has no loopback device to record with";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) {
    error = "the sound library's loopback device is incomplete";
    return nullptr;
  }
  ALCdevice* device = open(nullptr);
  if (!device) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  // The limiter is off: a recording shows the mix as the game makes it.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    error = "the loopback device refused float stereo at " + std::to_string(sampleRate) + " Hz";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlRecording>(device, context, voices, path, sampleRate, render);
#endif
}

}  // namespace engine
