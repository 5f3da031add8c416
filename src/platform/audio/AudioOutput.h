#pragma once
// Where the mix goes: a sound device, or a recording rendered frame by frame.
// The Audio facility decides what plays; an output only carries it out, on a
// fixed set of voices (voice 0 is the music's).
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  virtual int VoiceCount() const = 0;
  // Makes the clip playable under `clipId` (ids count up from 0).
  virtual void Upload(int clipId, const AudioClip& clip) = 0;
  virtual void Start(int voice, int clipId, float gain, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  // Called once a frame with the real time that passed; a recording mixes
  // that much, a device mixes on its own.
  virtual void Advance(double /*seconds*/) {}
  // Ends the output (a recording writes its file); true when all went well.
  virtual bool Finish(std::string& /*error*/) { return true; }

  // The system's default sound device; none (and `error` says why) when there
  // is no device or no sound library.
  static std::unique_ptr<AudioOutput> OpenDevice(int voices, std::string& error);
  // The same mixer rendering to memory as the engine's clock advances, written
  // as a 16-bit stereo WAV file at `path` when finished. None where the
  // platform cannot render offline (the browser).
  static std::unique_ptr<AudioOutput> OpenRecording(const std::string& path, int sampleRate,
                                                    int voices, std::string& error);
};

}  // namespace engine
