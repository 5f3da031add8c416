#pragma once
// 16-bit PCM WAV files: written by recordings, read back by tests and tools.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved

  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
};

class WavFile {
 public:
  // The file's bytes (RIFF header and data).
  static std::string Encode(const WavData& data);
  // Throws std::runtime_error naming what is wrong with the bytes.
  static WavData Decode(const std::string& bytes);
  // Files::WriteAllText / ReadAllText around the two above.
  static void Write(const std::string& path, const WavData& data);
  static WavData Read(const std::string& path);
};

}  // namespace engine
