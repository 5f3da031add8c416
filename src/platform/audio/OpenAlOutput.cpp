// The sound outputs over OpenAL: OpenAL Soft on the desktop, the browser's
// WebAudio through emscripten's OpenAL on the web. Every OpenAL call of the
// game is in this file. A recording uses OpenAL Soft's loopback device, which
// mixes only when asked, so the recorded sound lines up sample for sample with
// the engine's clock; the browser has no such device and records nothing.
//
// On the desktop the library is loaded when an output opens and let go when
// the last one closes: a machine with no sound device (or a muted or
// headless run) does not hold it, nor the ALSA and sound-server libraries it
// brings along (more than a megabyte).
#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/WavFile.h"
#include "platform/storage/FileError.h"

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// clang-format off
#define TAPFORT_OPENAL_FUNCTIONS(X) \
  X(alGenSources) \
  X(alDeleteSources) \
  X(alSourcei) \
  X(alSource3f) \
  X(alSourcef) \
  X(alSourcePlay) \
  X(alSourceStop) \
  X(alGenBuffers) \
  X(alDeleteBuffers) \
  X(alBufferData) \
  X(alcOpenDevice) \
  X(alcCloseDevice) \
  X(alcCreateContext) \
  X(alcDestroyContext) \
  X(alcMakeContextCurrent) \
  X(alcIsExtensionPresent) \
  X(alcGetProcAddress)
// clang-format on

// The OpenAL functions the outputs call, from the library loaded for them
// (linked in on the web). Shared by the outputs open at a time.
struct OpenAl {
#define TAPFORT_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
  TAPFORT_OPENAL_FUNCTIONS(TAPFORT_OPENAL_POINTER)
#undef TAPFORT_OPENAL_POINTER
  void* handle = nullptr;

  OpenAl() = default;
  OpenAl(const OpenAl&) = delete;
  OpenAl& operator=(const OpenAl&) = delete;
  ~OpenAl() {
#ifndef __EMSCRIPTEN__
    if (handle) dlclose(handle);
#endif
  }
};

// The library for a new output: the one already loaded if an output holds
// it, else loaded now; null (and `error` says why) if it cannot be had.
std::shared_ptr<const OpenAl> LoadOpenAl(std::string& error) {
  static std::weak_ptr<const OpenAl> live;
  if (auto held = live.lock()) return held;
  auto al = std::make_shared<OpenAl>();
#ifdef __EMSCRIPTEN__
  (void)error;
#define TAPFORT_OPENAL_LINKED(name) al->name = &::name;
  TAPFORT_OPENAL_FUNCTIONS(TAPFORT_OPENAL_LINKED)
#undef TAPFORT_OPENAL_LINKED
#else
  al->handle = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!al->handle) {
    const char* why = dlerror();
    error = "the sound library (libopenal.so.1) could not be loaded: " +
            std::string(why ? why : "unknown reason");
    return nullptr;
  }
  bool complete = true;
  auto find = [&](auto& function, const char* name) {
    void* symbol = dlsym(al->handle, name);
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof symbol);
    if (!symbol && complete) {
      complete = false;
      error = std::string("the sound library has no ") + name;
    }
  };
#define TAPFORT_OPENAL_FIND(name) find(al->name, #name);
  TAPFORT_OPENAL_FUNCTIONS(TAPFORT_OPENAL_FIND)
#undef TAPFORT_OPENAL_FIND
  if (!complete) return nullptr;
#endif
  live = al;
  return al;
}

class OpenAlOutput : public AudioOutput {
 public:
  OpenAlOutput(std::shared_ptr<const OpenAl> library, ALCdevice* device, ALCcontext* context,
               int voices)
      : al(std::move(library)), device(device), context(context) {
    al->alcMakeContextCurrent(context);
    sources.resize(static_cast<size_t>(voices), 0);
    al->alGenSources(voices, sources.data());
    for (ALuint s : sources) {
      // Every sound comes from where the listener stands: no panning, no fall-off.
      al->alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      al->alSource3f(s, AL_POSITION, 0, 0, 0);
      al->alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    }
  }
  ~OpenAlOutput() override { Close(); }

  int VoiceCount() const override { return static_cast<int>(sources.size()); }

  void Upload(int clipId, const AudioClip& clip) override {
    if (clipId < 0) return;
    if (static_cast<size_t>(clipId) >= buffers.size())
      buffers.resize(static_cast<size_t>(clipId) + 1, 0);
    ALuint& buffer = buffers[static_cast<size_t>(clipId)];
    if (buffer == 0) al->alGenBuffers(1, &buffer);
    // A buffer must hold something; an empty recipe becomes one silent sample.
    static const int16_t silence = 0;
    const void* data = clip.samples.empty() ? &silence : clip.samples.data();
    const auto bytes =
        static_cast<ALsizei>(clip.samples.empty() ? 2 : clip.samples.size() * sizeof(int16_t));
    al->alBufferData(buffer, AL_FORMAT_MONO16, data, bytes, clip.sampleRate);
  }

  void Start(int voice, int clipId, float gain, float pitch, bool loop) override {
    if (!ValidVoice(voice) || clipId < 0 || static_cast<size_t>(clipId) >= buffers.size()) return;
    const ALuint s = sources[static_cast<size_t>(voice)];
    al->alSourceStop(s);
    al->alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers[static_cast<size_t>(clipId)]));
    al->alSourcef(s, AL_GAIN, gain);
    al->alSourcef(s, AL_PITCH, pitch);
    al->alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    al->alSourcePlay(s);
  }

  void Stop(int voice) override {
    if (ValidVoice(voice)) al->alSourceStop(sources[static_cast<size_t>(voice)]);
  }

  void SetGain(int voice, float gain) override {
    if (ValidVoice(voice)) al->alSourcef(sources[static_cast<size_t>(voice)], AL_GAIN, gain);
  }

 protected:
  void Close() {
    if (!context) return;
    al->alcMakeContextCurrent(context);
    for (ALuint s : sources) al->alSourceStop(s);
    if (!sources.empty()) al->alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (ALuint b : buffers)
      if (b) al->alDeleteBuffers(1, &b);
    sources.clear();
    buffers.clear();
    al->alcMakeContextCurrent(nullptr);
    al->alcDestroyContext(context);
    al->alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  std::shared_ptr<const OpenAl> al;  // let go after the device closes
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
  OpenAlRecording(std::shared_ptr<const OpenAl> library, ALCdevice* device, ALCcontext* context,
                  int voices, std::string path, int rate, LPALCRENDERSAMPLESSOFT render)
      : OpenAlOutput(std::move(library), device, context, voices),
        path(std::move(path)),
        render(render) {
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
  auto al = LoadOpenAl(error);
  if (!al) return nullptr;
  ALCdevice* device = al->alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = al->alcCreateContext(device, nullptr);
  if (!context) {
    error = "the sound device refused a context";
    al->alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlOutput>(std::move(al), device, context, voices);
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
  auto al = LoadOpenAl(error);
  if (!al) return nullptr;
  if (!al->alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "the sound library has no loopback device to record with";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      al->alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      al->alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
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
  ALCcontext* context = al->alcCreateContext(device, attributes);
  if (!context) {
    error = "the loopback device refused float stereo at " + std::to_string(sampleRate) + " Hz";
    al->alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlRecording>(std::move(al), device, context, voices, path, sampleRate,
                                           render);
#endif
}

}  // namespace engine
