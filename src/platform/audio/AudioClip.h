#pragma once
// A sound held in memory: mono 16-bit samples at one rate. Clips are made by
// the synth at start-up; the mixer plays them at any pitch and gain.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  // The largest sample magnitude as a share of full scale (0..1); the mixer
  // keeps the sum of the sounding clips' peaks under full scale.
  float peak = 0;

  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

}  // namespace engine
