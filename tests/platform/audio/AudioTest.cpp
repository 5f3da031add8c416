// The synth, the mixer's rules (merging, headroom, switches) and the recording
// through OpenAL Soft's loopback mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/ScratchDir.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::SoundRecipe;
using engine::Synth;
using engine::Waveform;

SoundRecipe Beep(float frequency = 440, float volume = 0.5f, float seconds = 0.1f) {
  SoundRecipe r;
  r.wave = Waveform::Sine;
  r.frequency = frequency;
  r.sustain = seconds * 0.5f;
  r.decay = seconds * 0.5f;
  r.volume = volume;
  return r;
}

// Sign changes in [from, to): twice the frequency times the length.
int Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SynthTest, RecipesRenderTheSameEveryTimeAtTheirVolumeWithoutClicks) {
  for (Waveform wave : {Waveform::Square, Waveform::Sawtooth, Waveform::Sine, Waveform::Triangle,
                        Waveform::Noise}) {
    SCOPED_TRACE(engine::WaveformName(wave));
    SoundRecipe r = Beep(600, 0.4f, 0.2f);
    r.wave = wave;
    r.lowPass = 5000;
    const AudioClip a = Synth::Render("a", r);
    EXPECT_EQ(a.samples, Synth::Render("a", r).samples);
    EXPECT_NEAR(a.peak, 0.4f, 1.0f / 32767);
    EXPECT_NEAR(a.Seconds(), 0.2, 0.003);
    // The ends fade: no step from or to silence.
    EXPECT_LT(std::abs(a.samples.front()), 400);
    EXPECT_LT(std::abs(a.samples.back()), 400);
  }
  SoundRecipe noise = Beep();
  noise.wave = Waveform::Noise;
  noise.seed = 2;
  const AudioClip other = Synth::Render("n", noise);
  noise.seed = 3;
  EXPECT_NE(other.samples, Synth::Render("n", noise).samples);
}

TEST(SynthTest, PitchSlidesAndAFloorEndsTheSoundEarly) {
  SoundRecipe falling = Beep(1600, 0.5f, 1.0f);
  falling.slide = -2;  // two octaves down over the second
  const AudioClip f = Synth::Render("f", falling);
  const size_t tenth = f.samples.size() / 10;
  // 1600 Hz at the start, 400 Hz at the end: about four times the crossings.
  const int early = Crossings(f.samples, 0, tenth);
  const int late = Crossings(f.samples, f.samples.size() - tenth, f.samples.size());
  EXPECT_NEAR(static_cast<double>(early) / late, 1600.0 / 420.0, 0.6);

  falling.minFrequency = 800;  // reached after half a second
  EXPECT_NEAR(Synth::Render("f", falling).Seconds(), 0.5, 0.01);
}

TEST(SynthTest, NotesAreReadByNameAndOctave) {
  struct Case {
    const char* note;
    float hz;  // 0: not a note
  };
  const Case cases[] = {{"A4", 440.0f}, {"C4", 261.63f},  {"C#4", 277.18f}, {"Db4", 277.18f},
                        {"G2", 98.0f},  {"Bb3", 233.08f}, {"H4", 0},        {"C", 0},
                        {"C44", 0},     {"c4", 0},        {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const auto f = Synth::NoteFrequency(c.note);
    ASSERT_EQ(f.has_value(), c.hz > 0);
    if (f) {
      EXPECT_NEAR(*f, c.hz, 0.05f);
    }
  }
}

TEST(SynthTest, MusicLastsItsStepsAndNamesABadNote) {
  engine::MusicRecipe music;
  music.stepSeconds = 0.25f;
  music.voices.push_back({Beep(), "C4 ~ E4 - G4 ~ ~ -"});
  music.voices.push_back({Beep(), "C3 - - -"});
  const AudioClip loop = Synth::RenderMusic("m", music, 8000);
  EXPECT_EQ(loop.samples.size(), 8u * 2000u);  // the longer voice: 8 steps of 0.25 s
  EXPECT_NEAR(loop.peak, music.volume, 1.0f / 32767);
  // A rest is silent: the last step of both voices (the first voice's G4 has faded).
  const auto quiet =
      std::max_element(loop.samples.end() - 1000, loop.samples.end(),
                       [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_EQ(*quiet, 0);

  music.voices[1].notes = "C3 - X9 -";
  try {
    Synth::RenderMusic("m", music, 8000);
    FAIL() << "a bad note was accepted";
  } catch (const engine::MusicError& e) {
    EXPECT_NE(std::string(e.what()).find("voice 1, step 2: 'X9'"), std::string::npos) << e.what();
  }
}

TEST(WavFileTest, RoundTripsAndRefusesWhatIsNotPcm) {
  engine::WavData data{22050, 2, {0, 1, -1, 32767, -32768, 12}};
  const engine::WavData back = engine::WavFile::Decode(engine::WavFile::Encode(data));
  EXPECT_EQ(back.sampleRate, 22050);
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.samples, data.samples);
  EXPECT_EQ(back.Frames(), 3u);

  std::string notPcm = engine::WavFile::Encode(data);
  notPcm[20] = 3;  // the format code: float
  for (const std::string& bad : {std::string("RIFF"), std::string("RIFX....WAVE"), notPcm,
                                 engine::WavFile::Encode(data).substr(0, 30)}) {
    EXPECT_THROW(engine::WavFile::Decode(bad), std::runtime_error);
  }
}

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    logId =
        engine::Log::Subscribe([this](const engine::LogMessage& m) { logged.push_back(m.text); });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(logId);
    engine::Log::SetMirrorToStderr(true);
  }
  Audio& Sound() { return Audio::Current(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }

  engine::Engine engine;
  int logId = 0;
  std::vector<std::string> logged;
};

TEST_F(AudioFixture, RequestsOfOneClipInAFrameStartOnceALittleLouder) {
  Sound().AddClip(Synth::Render("hit", Beep()));
  Sound().AddClip(Synth::Render("pop", Beep(880)));
  for (int i = 0; i < 20; ++i) Sound().PlayEffect("hit", 1.0f, 0.5f);
  Sound().PlayEffect("pop", 1.5f);
  EXPECT_TRUE(Sound().StartedEffects().empty());  // not before the frame ends
  Frames(1);
  const auto& started = Sound().StartedEffects();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].clip, "hit");
  EXPECT_EQ(started[0].requests, 20);
  EXPECT_FLOAT_EQ(started[0].gain, 0.75f);  // 0.5, raised by half at most
  EXPECT_EQ(started[1].clip, "pop");
  EXPECT_FLOAT_EQ(started[1].pitch, 1.5f);
  EXPECT_EQ(started[1].frame, 1);
  EXPECT_EQ(Sound().SoundingEffects(), 2);
  // Each voice is free again once its clip has played (0.1 s; at pitch 1.5 sooner).
  Frames(7);
  EXPECT_EQ(Sound().SoundingEffects(), 0);
}

TEST_F(AudioFixture, TheSoundingPeaksStayUnderTheHeadroom) {
  Sound().AddClip(Synth::Render("music", Beep(220, 0.5f, 1.0f)));
  Sound().PlayMusic("music");
  for (int i = 0; i < 40; ++i)
    Sound().AddClip(Synth::Render("c" + std::to_string(i), Beep(300 + 10.0f * i, 0.5f, 0.1f)));
  float highest = 0;
  // 60 effects of 0.1 s, three a frame: about 18 sound at once, on 23 voices.
  for (int frame = 0; frame < 20; ++frame) {
    for (int i = 0; i < 3; ++i) Sound().PlayEffect("c" + std::to_string((frame * 3 + i) % 40));
    Frames(1);
    highest = std::max(highest, Sound().PeakLoad());
  }
  EXPECT_LE(highest, Audio::HEADROOM + 1e-5f);
  EXPECT_GT(highest, Audio::HEADROOM * 0.95f);  // the room is used, not wasted
  // Every request got a voice while one was free, the later ones turned down to fit.
  const auto& started = Sound().StartedEffects();
  EXPECT_EQ(started.size(), 60u);
  EXPECT_FLOAT_EQ(started.front().gain, 1.0f);
  EXPECT_LT(std::min_element(started.begin(), started.end(),
                             [](const auto& a, const auto& b) { return a.gain < b.gain; })
                ->gain,
            0.9f);
}

TEST_F(AudioFixture, ALoudEffectTurnsTheMusicDownAsFarAsItsFloorAndTheMusicComesBack) {
  Sound().AddClip(Synth::Render("music", Beep(220, 0.5f, 2.0f)));
  Sound().AddClip(Synth::Render("boom", Beep(110, 0.8f, 0.2f)));
  Sound().SetMusicVolume(1);
  Sound().SetEffectsVolume(1);
  Sound().PlayMusic("music");
  Frames(1);
  EXPECT_FLOAT_EQ(Sound().MusicDuck(), 1.0f);
  Sound().PlayEffect("boom");
  Frames(1);
  // 0.5 of music and 0.8 of effect do not fit under the headroom: the music
  // gives way as far as its floor, the effect takes the rest.
  EXPECT_FLOAT_EQ(Sound().MusicDuck(), Audio::MUSIC_DUCK_FLOOR);
  EXPECT_NEAR(Sound().PeakLoad(), Audio::HEADROOM, 1e-5f);
  EXPECT_NEAR(Sound().StartedEffects().back().gain,
              (Audio::HEADROOM - 0.5f * Audio::MUSIC_DUCK_FLOOR) / 0.8f, 1e-3f);
  // A small effect fits beside the music: nothing is turned down for it.
  Frames(60);
  EXPECT_FLOAT_EQ(Sound().MusicDuck(), 1.0f) << "the music is back once the effect has ended";
  Sound().AddClip(Synth::Render("tick", Beep(880, 0.2f, 0.1f)));
  Sound().PlayEffect("tick");
  Frames(1);
  EXPECT_FLOAT_EQ(Sound().MusicDuck(), 1.0f);
  EXPECT_FLOAT_EQ(Sound().StartedEffects().back().gain, 1.0f);
}

TEST_F(AudioFixture, SwitchesSilenceAtOnceAndUnknownClipsAreReportedOnce) {
  Sound().AddClip(Synth::Render("hit", Beep(440, 0.5f, 1.0f)));
  Sound().AddClip(Synth::Render("music", Beep(220, 0.5f, 1.0f)));
  Sound().PlayMusic("music");
  Sound().PlayEffect("hit");
  Frames(1);
  EXPECT_EQ(Sound().SoundingEffects(), 1);
  Sound().SetEffectsOn(false);
  EXPECT_EQ(Sound().SoundingEffects(), 0);
  Sound().PlayEffect("hit");
  Frames(1);
  EXPECT_EQ(Sound().StartedEffects().size(), 1u);
  EXPECT_GT(Sound().PeakLoad(), 0.0f);  // the music is still on
  Sound().SetMusicOn(false);
  EXPECT_EQ(Sound().PeakLoad(), 0.0f);

  Sound().SetEffectsOn(true);
  Sound().PlayEffect("nothing");
  Sound().PlayEffect("nothing");
  Frames(1);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "Sound: no clip named 'nothing'"), 1);
}

// Sample peaks of a stereo recording in windows of `frames` sample frames.
std::vector<int> WindowPeaks(const engine::WavData& wav, size_t frames) {
  std::vector<int> peaks;
  for (size_t at = 0; at < wav.Frames(); at += frames) {
    int peak = 0;
    for (size_t f = at; f < std::min(at + frames, wav.Frames()); ++f)
      for (int c = 0; c < wav.channels; ++c)
        peak =
            std::max(peak, std::abs(static_cast<int>(wav.samples[f * 2 + static_cast<size_t>(c)])));
    peaks.push_back(peak);
  }
  return peaks;
}

TEST_F(AudioFixture, ARecordingFollowsTheEnginesClock) {
  testsupport::ScratchDir dir;
  const std::string path = dir.File("mix.wav");
  Sound().AddClip(Synth::Render("beep", Beep(440, 0.5f, 0.1f)));
  ASSERT_TRUE(Sound().OpenRecording(path, 48000)) << (logged.empty() ? "" : logged.back());
  Frames(10);
  Sound().PlayEffect("beep");
  Frames(20);
  ASSERT_TRUE(Sound().CloseOutput());

  const engine::WavData wav = engine::WavFile::Read(path);
  EXPECT_EQ(wav.sampleRate, 48000);
  ASSERT_EQ(wav.channels, 2);
  EXPECT_NEAR(static_cast<double>(wav.Frames()), 30 * 800.0, 1.0);  // 30 frames of 1/60 s
  // Silent for the ten frames before the request; the beep starts with the
  // eleventh frame's share of the mix and is over before the end.
  const std::vector<int> peaks = WindowPeaks(wav, 800);
  for (int f = 0; f < 10; ++f) EXPECT_EQ(peaks[static_cast<size_t>(f)], 0) << "frame " << f;
  EXPECT_GT(peaks[10], 1000);
  EXPECT_EQ(peaks.back(), 0);
  // Quiet: the clip's 0.5 times the effects volume, well under full scale.
  const int loudest = *std::max_element(peaks.begin(), peaks.end());
  EXPECT_LT(loudest, static_cast<int>(32767 * 0.5f * Sound().EffectsVolume()) + 200);
}

// A synthesised clip is kept as its recipe: the samples exist only while an
// output takes them, and an output opened later gets them made again.
TEST_F(AudioFixture, AClipMadeFromItsRecipeIsHeldOnlyByTheOutput) {
  testsupport::ScratchDir dir;
  int made = 0;
  auto beep = [&made] {
    ++made;
    return Synth::Render("ignored", Beep(440, 0.5f, 0.1f));
  };
  Sound().AddClip("beep", beep);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Sound().HeldSamples(), 0u);
  EXPECT_NEAR(Sound().ClipSeconds("beep"), 0.1, 0.01);
  Sound().PlayEffect("beep");
  Frames(1);
  ASSERT_EQ(Sound().StartedEffects().size(), 1u);
  EXPECT_EQ(Sound().StartedEffects()[0].clip, "beep");
  EXPECT_GT(Sound().PeakLoad(), 0.0f);  // the peak is known without the samples

  const std::string path = dir.File("later.wav");
  ASSERT_TRUE(Sound().OpenRecording(path, 48000));
  EXPECT_EQ(made, 2);
  Sound().AddClip("boop", beep);  // with an output open it is made once, for it
  EXPECT_EQ(made, 3);
  Frames(10);  // the first beep is over
  Sound().PlayEffect("beep");
  Frames(10);
  Sound().PlayEffect("boop");
  Frames(10);
  ASSERT_TRUE(Sound().CloseOutput());
  EXPECT_EQ(Sound().HeldSamples(), 0u);
  const std::vector<int> peaks = WindowPeaks(engine::WavFile::Read(path), 800);
  ASSERT_EQ(peaks.size(), 30u);
  EXPECT_EQ(peaks[9], 0);
  EXPECT_GT(peaks[10], 1000) << "the clip made again for the recording is heard";
  EXPECT_GT(peaks[20], 1000) << "and so is the one made while it was open";

  // A recipe that cannot be rendered adds nothing.
  EXPECT_THROW(Sound().AddClip("bad", []() -> AudioClip { throw engine::MusicError("no"); }),
               engine::MusicError);
  EXPECT_FALSE(Sound().HasClip("bad"));
}

// Whether the sound library is in this process now.
bool SoundLibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find("libopenal") != std::string::npos;
}

// An environment variable set for a scope, the earlier value put back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (before)
      setenv(name, before->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> before;
};

// The library is loaded for an output and let go when the last one closes:
// a machine without a sound device does not keep it (nor what it loads).
// OpenAL Soft's wave-file backend with no file to write stands for a machine
// whose device does not open.
TEST_F(AudioFixture, TheSoundLibraryIsHeldOnlyWhileAnOutputIsOpen) {
  testsupport::ScratchDir dir;
  ASSERT_FALSE(SoundLibraryLoaded()) << "no output is open yet";
  {
    dir.Write("alsoft.conf", "[general]\ndrivers = wave\n");
    ScopedEnv config("ALSOFT_CONF", dir.File("alsoft.conf"));
    ScopedEnv drivers("ALSOFT_DRIVERS", "wave");
    EXPECT_FALSE(Sound().OpenDevice());
    EXPECT_FALSE(Sound().HasOutput());
    EXPECT_FALSE(SoundLibraryLoaded());
  }
  Sound().AddClip(Synth::Render("beep", Beep(440, 0.5f, 0.1f)));
  for (const char* name : {"first.wav", "again.wav"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Sound().OpenRecording(dir.File(name), 48000));
    EXPECT_TRUE(SoundLibraryLoaded());
    Sound().PlayEffect("beep");
    Frames(10);
    ASSERT_TRUE(Sound().CloseOutput());
    EXPECT_FALSE(SoundLibraryLoaded());
    // Loaded afresh, the library mixes as before.
    const std::vector<int> peaks = WindowPeaks(engine::WavFile::Read(dir.File(name)), 800);
    ASSERT_EQ(peaks.size(), 10u);
    EXPECT_GT(peaks[0], 1000);
  }
}

}  // namespace
