// How loud the game is, measured the way broadcasters measure it: ffmpeg's
// EBU R128 meter (integrated loudness, true peak, momentary loudness) on the
// game's own recordings and clips. A phone's speaker is modelled as a 400 Hz
// high-pass: whatever lives below it is lost on a phone, so the music and the
// effects must carry their character above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/AudioConfiguration.h"
#include "core/ContentLoader.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavFile.h"
#include "support/ScratchDir.h"

namespace {

constexpr int kRate = 48000;
constexpr const char* kPhoneSpeaker = "highpass=f=400,";

struct Loudness {
  double integrated = -70;      // LUFS, gated over the whole file
  double truePeak = -100;       // dBTP
  double loudestMoment = -120;  // the highest momentary (400 ms) loudness, LUFS
};

std::string Run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

// ffmpeg's meter on `wav`, after `filter` (a filter chain ending in a comma, or "").
Loudness Measure(const std::string& wav, const std::string& filter = "") {
  const std::string out = Run("ffmpeg -hide_banner -nostats -i '" + wav + "' -af " + filter +
                              "ebur128=peak=true -f null - 2>&1");
  Loudness l;
  std::smatch m;
  const std::regex moment(R"(M:\s*(-?[0-9.]+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), moment); it != std::sregex_iterator();
       ++it)
    l.loudestMoment = std::max(l.loudestMoment, std::stod((*it)[1]));
  const size_t summary = out.rfind("Summary:");
  EXPECT_NE(summary, std::string::npos) << "ffmpeg gave no loudness summary:\n" << out;
  if (summary == std::string::npos) return l;
  const std::string tail = out.substr(summary);
  if (std::regex_search(tail, m, std::regex(R"(I:\s*(-?[0-9.]+) LUFS)")))
    l.integrated = std::stod(m[1]);
  if (std::regex_search(tail, m, std::regex(R"(Peak:\s*(-?[0-9.]+|-inf) dBFS)")))
    l.truePeak = m[1] == "-inf" ? -100 : std::stod(m[1]);
  return l;
}

// TAPFORT_SOUND_REPORT=1 prints what was measured, for whoever tunes the sounds.
void Report(const std::string& what, const Loudness& full, const Loudness& phone) {
  if (!std::getenv("TAPFORT_SOUND_REPORT")) return;
  std::printf(
      "%-20s integrated %6.1f LUFS (phone %6.1f)  loudest moment %6.1f (phone %6.1f)"
      "  true peak %5.1f dBTP\n",
      what.c_str(), full.integrated, phone.integrated, full.loudestMoment, phone.loudestMoment,
      full.truePeak);
}

class MixLoudnessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(std::system("ffmpeg -version > /dev/null 2>&1"), 0)
        << "ffmpeg measures the loudness: scripts/test installs it";
  }
  static const AudioConfiguration& Audio() {
    static std::shared_ptr<AudioConfiguration> audio = [] {
      ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
      EXPECT_TRUE(loader.Ok());
      return loader.Content()->Audio;
    }();
    return *audio;
  }
  // A mono clip as a file, with `silence` seconds before and after.
  std::string WriteClip(const engine::AudioClip& clip, double silence, int repeats = 1) {
    engine::WavData wav;
    wav.sampleRate = clip.sampleRate;
    wav.channels = 1;
    const auto pad = static_cast<size_t>(silence * clip.sampleRate);
    wav.samples.assign(pad, 0);
    for (int r = 0; r < repeats; ++r)
      wav.samples.insert(wav.samples.end(), clip.samples.begin(), clip.samples.end());
    wav.samples.insert(wav.samples.end(), pad, 0);
    const std::string path = dir.File(clip.name + ".wav");
    engine::WavFile::Write(path, wav);
    return path;
  }
  testsupport::ScratchDir dir;
};

TEST_F(MixLoudnessTest, ASeededLevelIsLoudAndItsTruePeakStaysUnderTheCeiling) {
  const std::string wav = dir.File("level.wav");
  const std::string command = std::string(TAPFORT_BINARY) + " --headless --seed 1 --autoplay 3" +
                              " --data-dir " + dir.Path() + " --record-sound " + wav + " > " +
                              dir.File("out.log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Loudness mix = Measure(wav), phone = Measure(wav, kPhoneSpeaker);
  Report("level", mix, phone);
  EXPECT_GE(mix.integrated, -18.0);
  EXPECT_LE(mix.integrated, -14.0);
  EXPECT_LE(mix.truePeak, -1.0);
  // The music plays throughout, across the level loads too: never a silent gap.
  const engine::WavData recorded = engine::WavFile::Read(wav);
  ASSERT_EQ(recorded.channels, 2);
  size_t run = 0, longest = 0;
  for (size_t f = 0; f < recorded.Frames(); ++f) {
    run = recorded.samples[2 * f] == 0 && recorded.samples[2 * f + 1] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(static_cast<double>(longest) / recorded.sampleRate, 0.020) << "silent frames in a row";
}

TEST_F(MixLoudnessTest, TheMusicCarriesThroughAPhoneSpeakerWithoutSilentGaps) {
  const AudioConfiguration& audio = Audio();
  const engine::AudioClip loop =
      engine::Synth::RenderMusic(AudioConfiguration::MUSIC_CLIP, audio.Music, kRate);
  ASSERT_GT(loop.Seconds(), 4.0);
  // Twice round, so the seam where the loop starts again is heard too.
  const std::string wav = WriteClip(loop, 0, 2);
  const Loudness full = Measure(wav), phone = Measure(wav, kPhoneSpeaker);
  Report("music", full, phone);
  EXPECT_LE(full.integrated - phone.integrated, 6.0)
      << "full " << full.integrated << " LUFS, through a phone " << phone.integrated;
  size_t run = 0, longest = 0;
  for (int r = 0; r < 2; ++r)
    for (int16_t s : loop.samples) {
      run = s == 0 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  EXPECT_LE(static_cast<double>(longest) / kRate, 0.020) << "silent samples in a row";
}

TEST_F(MixLoudnessTest, EveryEffectCarriesThroughAPhoneSpeakerAndTheCastleHitAndTheWinAreLoudest) {
  const AudioConfiguration& audio = Audio();
  struct Measured {
    std::string name;
    double loudest, lost;
  };
  std::vector<Measured> effects;
  for (const auto& [name, recipe] : audio.Recipes) {
    const std::string wav = WriteClip(engine::Synth::Render(name, recipe, kRate), 0.5);
    const Loudness full = Measure(wav), phone = Measure(wav, kPhoneSpeaker);
    Report(name, full, phone);
    effects.push_back({name, full.loudestMoment, full.loudestMoment - phone.loudestMoment});
  }
  double othersLoudest = -120;
  for (const Measured& e : effects) {
    const bool headline = e.name.rfind("castle_hit", 0) == 0 || e.name.rfind("win", 0) == 0;
    EXPECT_LE(e.lost, headline ? 6.0 : 9.0) << e.name << " through a phone speaker";
    if (!headline) othersLoudest = std::max(othersLoudest, e.loudest);
  }
  for (const Measured& e : effects)
    if (e.name.rfind("castle_hit", 0) == 0 || e.name.rfind("win", 0) == 0)
      EXPECT_GE(e.loudest, othersLoudest + 2.0) << e.name << " stands out of every other effect";
}

}  // namespace
