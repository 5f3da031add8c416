// What a player hears during a turn, recorded through the mixer in step with
// the game's clock: the effects start with the arrows' release, the switches
// of the progress record decide what is heard, and the busiest moment of the
// largest level does not clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ContentLoader.h"
#include "grid/ArrowsManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "support/TurnHarness.h"

namespace {

using testsupport::TurnHarness;

constexpr int kRate = 48000;
constexpr size_t kFrameSamples = kRate / 60;  // sample frames per game frame

std::shared_ptr<AudioConfiguration> GameAudio() {
  static std::shared_ptr<AudioConfiguration> audio = [] {
    ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
    EXPECT_TRUE(loader.Ok());
    return loader.Content()->Audio;
  }();
  return audio;
}

// Peak and RMS of each game frame's share of a stereo recording.
struct Window {
  int peak = 0;
  double rms = 0;
};
std::vector<Window> Windows(const engine::WavData& wav) {
  std::vector<Window> out;
  for (size_t at = 0; at + kFrameSamples <= wav.Frames(); at += kFrameSamples) {
    Window w;
    double sum = 0;
    for (size_t i = at * 2; i < (at + kFrameSamples) * 2; ++i) {
      const int s = wav.samples[i];
      w.peak = std::max(w.peak, std::abs(s));
      sum += static_cast<double>(s) * s;
    }
    w.rms = std::sqrt(sum / (2.0 * kFrameSamples));
    out.push_back(w);
  }
  return out;
}

size_t FirstSound(const engine::WavData& wav) {
  for (size_t i = 0; i < wav.samples.size(); ++i)
    if (wav.samples[i] != 0) return i / 2;
  return wav.Frames();
}

// Plays one turn on a small resumed board with the given switches and
// records it: `idle` frames, the tap (unless `tap` is false), then 1.5 s.
struct RecordedTurn {
  int64_t openedAt = 0, releasedAt = 0;
  std::vector<engine::Audio::Started> effects;
  engine::WavData wav;
  std::vector<Window> windows;
  // Game frames since the recording began, as windows of the recording.
  size_t WindowOf(int64_t frame) const { return static_cast<size_t>(frame - openedAt - 1); }
};

RecordedTurn Record(bool musicOn, bool sfxOn, bool tap = true, int idle = 30) {
  RecordedTurn turn;
  testsupport::ScratchDir dir;
  TurnHarness h;
  h.content->Audio = GameAudio();
  const int level = h.AddLevel("Sound", 3, 4, 2);
  PlayerProgress p =
      TurnHarness::Resume(level, "Sound", {"nr nr nb", "nr nb nb", ".. .. ..", ".. .. .."});
  p.musicOn = musicOn;
  p.sfxOn = sfxOn;
  h.WriteProgress(p);
  h.Start();
  EXPECT_TRUE(h.Settle());
  engine::Audio& audio = engine::Audio::Current();
  EXPECT_TRUE(audio.OpenRecording(dir.File("turn.wav"), kRate));
  turn.openedAt = h.Engine().GetTime().frameCount;
  h.Frames(idle);
  if (tap) {
    EXPECT_TRUE(h.TapCell(0, 3));
    auto* arrows = h.Scene().FindObjectOfType<ArrowsManager>();
    EXPECT_TRUE(arrows && !arrows->Arrows().empty());
    turn.releasedAt = h.Engine().GetTime().frameCount;  // the arrows left in this frame
  }
  h.Seconds(1.5);
  turn.effects = audio.StartedEffects();
  EXPECT_TRUE(audio.CloseOutput());
  turn.wav = engine::WavFile::Read(dir.File("turn.wav"));
  turn.windows = Windows(turn.wav);
  return turn;
}

TEST(GameSoundTest, TheTurnIsHeardFromTheArrowsReleaseAndNotBefore) {
  const RecordedTurn turn = Record(/*musicOn=*/false, /*sfxOn=*/true);
  const size_t release = turn.WindowOf(turn.releasedAt);
  for (size_t w = 0; w < release; ++w) ASSERT_EQ(turn.windows[w].peak, 0) << "window " << w;
  // The first sound starts inside the frame that released the arrows.
  const size_t first = FirstSound(turn.wav);
  EXPECT_GE(first, release * kFrameSamples);
  EXPECT_LT(first, (release + 1) * kFrameSamples);
  EXPECT_GT(turn.windows[release].rms, 100);
  // Then the hits and the deaths follow while the arrows land.
  std::vector<std::string> kinds;
  for (const auto& e : turn.effects) kinds.push_back(e.clip.substr(0, e.clip.rfind('_')));
  for (const char* kind : {"arrow_release", "arrow_hit", "death_regular"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

TEST(GameSoundTest, TheSwitchesOfTheProgressRecordDecideWhatIsHeard) {
  // The tap takes two frames (press, release): the same length without it.
  const RecordedTurn musicAlone = Record(true, false, /*tap=*/false, /*idle=*/32);
  struct Case {
    bool music, sfx;
  };
  for (const Case c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", effects " +
                 (c.sfx ? "on" : "off"));
    const RecordedTurn turn = Record(c.music, c.sfx);
    const size_t release = turn.WindowOf(turn.releasedAt);
    ASSERT_GT(turn.windows.size(), release + 30);
    const bool heardBefore = std::any_of(turn.windows.begin(), turn.windows.begin() + release,
                                         [](const Window& w) { return w.peak > 0; });
    EXPECT_EQ(heardBefore, c.music);
    EXPECT_EQ(turn.effects.empty(), !c.sfx);
    if (!c.music && !c.sfx) {
      EXPECT_EQ(FirstSound(turn.wav), turn.wav.Frames()) << "silence throughout";
    } else if (!c.sfx) {
      // The tap adds nothing: sample for sample, the music alone.
      ASSERT_EQ(turn.wav.samples.size(), musicAlone.wav.samples.size());
      EXPECT_TRUE(turn.wav.samples == musicAlone.wav.samples);
    } else {
      // What the turn adds to the music alone (the effects, less the music
      // that made room for them) is clearly heard for half a second.
      double added = 0;
      const size_t from = release * kFrameSamples * 2, to = (release + 30) * kFrameSamples * 2;
      for (size_t i = from; i < to; ++i) {
        const double d = turn.wav.samples[i] - (c.music ? musicAlone.wav.samples[i] : 0);
        added += d * d;
      }
      EXPECT_GT(std::sqrt(added / static_cast<double>(to - from)), 100.0);
    }
  }
}

TEST(GameSoundTest, TheBusiestMomentOfTheLargestLevelDoesNotClip) {
  testsupport::ScratchDir dir;
  TurnHarness h;
  h.content->Audio = GameAudio();
  // The largest grid, packed with one colour and every kind of special enemy,
  // behind barricades: one tap sets off the whole board.
  const int level = h.AddLevel("Large", 7, 10, 5, 500, 0, 0, {}, TemplateNames::LEVEL_LARGE);
  std::vector<std::string> rows;
  for (int r = 0; r < 10; ++r) {
    std::string row;
    for (int x = 0; x < 7; ++x) {
      const int k = (r * 7 + x) % 9;
      row += (x ? " " : "") + std::string(k == 2   ? "fr"
                                          : k == 4 ? "lr"
                                          : k == 6 ? "ir"
                                          : k == 8 ? "vr"
                                                   : "nr");
    }
    rows.push_back(row);
  }
  h.WriteProgress(TurnHarness::Resume(level, "Large", rows, 10, 500));
  h.Start();
  ASSERT_TRUE(h.Settle());
  engine::Audio& audio = engine::Audio::Current();
  ASSERT_TRUE(audio.OpenRecording(dir.File("busy.wav"), kRate));
  ASSERT_TRUE(h.TapCell(0, 9));
  float load = 0;
  for (int f = 0; f < 240; ++f) {
    h.Frames(1);
    load = std::max(load, audio.PeakLoad());
  }
  std::vector<std::string> clips;
  for (const auto& e : audio.StartedEffects()) clips.push_back(e.clip);
  ASSERT_TRUE(audio.CloseOutput());
  const engine::WavData wav = engine::WavFile::Read(dir.File("busy.wav"));
  int peak = 0;
  for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(load, engine::Audio::HEADROOM + 1e-5f);
  EXPECT_LT(peak, static_cast<int>(32767 * 0.95)) << "the mix reaches full scale";
  EXPECT_GT(peak, 32767 / 8) << "and it is not silent either";
  for (const char* kind :
       {"fire_blast", "lightning_strike", "freeze", "helmet_off", "death_regular"})
    EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [kind](const std::string& c) {
      return c.rfind(kind, 0) == 0;
    })) << kind;
}

}  // namespace
