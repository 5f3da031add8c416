/*
 * Builds and parses 16-bit PCM WAV data in memory, with Write and Read adding only the file
 * access. Encode lays out a fixed 44-byte header followed by the samples. Decode walks the chunks
 * instead of expecting that layout, so it accepts files with other chunks before the data.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <stdexcept>

#include "platform/storage/Files.h"

namespace engine {

namespace {

// Lowest byte first, as RIFF requires, whatever the machine's own order: 44100 (0xAC44) becomes 44
// AC 00 00.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
// The caller must make sure four bytes exist at `at`. The cast to uint8_t keeps a byte above 0x7F
// from being sign-extended over the others.
uint32_t Get32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t Get16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) |
                               (static_cast<uint8_t>(in[at + 1]) << 8));
}

}  // namespace

std::string WavFile::Encode(const WavData& data) {
  const auto channels = static_cast<uint16_t>(data.channels);
  const auto dataBytes = static_cast<uint32_t>(data.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts everything after this field: 100 samples are 200 data bytes, so 236 here and 244 for
  // the whole file.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(data.sampleRate));
  // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100.
  Put32(out, static_cast<uint32_t>(data.sampleRate) * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (int16_t s : data.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

WavData WavFile::Decode(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error("not a RIFF WAVE file");
  WavData data;
  bool haveFormat = false;
  size_t at = 12;
  // Needs a whole 8-byte chunk header; a shorter tail is ignored.
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    uint32_t size = Get32(bytes, at + 4);
    at += 8;
    // A writer that was stopped early may leave the data size unset: take what is there.
    if (id == "data" && (size == 0 || size == 0xffffffffu || at + size > bytes.size()))
      size = static_cast<uint32_t>(bytes.size() - at);
    if (at + size > bytes.size()) throw std::runtime_error("chunk '" + id + "' runs past the end");
    if (id == "fmt ") {
      if (size < 16) throw std::runtime_error("format chunk too short");
      // Plain PCM, or the extensible format whose sub-format is PCM.
      const uint16_t code = Get16(bytes, at);
      // The sub-format code sits at offset 24, so the size test keeps this read inside the chunk.
      const bool extensiblePcm = code == 0xFFFE && size >= 26 && Get16(bytes, at + 24) == 1;
      if (code != 1 && !extensiblePcm) throw std::runtime_error("not PCM");
      data.channels = Get16(bytes, at + 2);
      data.sampleRate = static_cast<int>(Get32(bytes, at + 4));
      if (Get16(bytes, at + 14) != 16) throw std::runtime_error("not 16-bit samples");
      if (data.channels < 1) throw std::runtime_error("no channels");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) throw std::runtime_error("data before the format chunk");
      // An odd last byte is dropped. Decoding ends with this chunk, and whatever follows is not
      // looked at.
      data.samples.resize(size / 2);
      std::memcpy(data.samples.data(), bytes.data() + at, data.samples.size() * 2);
      return data;
    }
    // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by 6.
    at += size + (size & 1);
  }
  throw std::runtime_error(haveFormat ? "no data chunk" : "no format chunk");
}

void WavFile::Write(const std::string& path, const WavData& data) {
  Files::WriteAllText(path, Encode(data));
}

WavData WavFile::Read(const std::string& path) {
  try {
    return Decode(Files::ReadAllText(path));
  } catch (const FileError&) {
    // File errors pass unchanged; the handler below puts the path in front of decoding errors,
    // which do not know it.
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace engine
