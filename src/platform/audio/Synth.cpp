/*
 * Every sound takes the same path: Tone computes raw floats sample by sample, then ToClip scales
 * their peak to the requested volume and rounds them to 16 bits. Render sends one tone down it.
 * RenderMusic parses the notes of all voices first, adds one tone per note into a buffer exactly
 * one loop long, saturates it if asked and converts the sum once, so voices keep their balance.
 * Oscillator, noise and filter state is built afresh for each tone and nothing is carried between
 * calls.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Every clip fades in and out over at least this long, so no sound starts or
// ends with a click.
constexpr float kMinEdgeSeconds = 0.002f;

// The noise source: a small generator of our own, so a recipe's seed alone
// decides its samples (the game's shared random source is not touched).
class NoiseSource {
 public:
  // Zero maps to itself under the shifts and xors below, which would freeze the noise at -1. Seed
  // 0 is therefore replaced and sounds the same as seed 1.
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 1u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 brings the 32-bit state to 0..2, and the subtraction centres it. Seed 1
    // steps to 270369, giving about -0.9999.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state;
};

// One-pole low-pass; `corner` 0 lets everything through.
class OnePole {
 public:
  // The share of the remaining distance covered per sample: 1000 Hz at 44100 gives about 0.133. A
  // share of 1 makes Step return its input.
  OnePole(float corner, int rate)
      : a(corner > 0 ? 1.0f - std::exp(-kTwoPi * corner / static_cast<float>(rate)) : 1.0f) {}
  float Step(float x) {
    y += a * (x - y);
    return y;
  }

 private:
  float a;
  float y = 0;
};

// Attack and decay are passed in because Tone adjusts them, and both must be above zero since they
// are divisors. Punch may lift the result above 1 (0.5 starts the hold at 1.5), which ToClip's
// scaling absorbs.
float Envelope(const SoundRecipe& r, float t, float attack, float decay) {
  if (t < attack) return t / attack;
  t -= attack;
  if (t < r.sustain) return 1.0f + r.punch * (1.0f - t / std::max(r.sustain, 1e-6f));
  t -= r.sustain;
  if (t < decay) {
    const float left = 1.0f - t / decay;
    return left * left;  // a falling curve sounds more natural than a ramp
  }
  return 0.0f;
}

// Renders `recipe` at `frequency` for `seconds` (its own length when 0) into
// floats, unnormalised. The tone keeps the recipe's slide and vibrato.
std::vector<float> Tone(const SoundRecipe& r, float frequency, float seconds, int rate) {
  const float attack = std::max(r.attack, kMinEdgeSeconds);
  float decay = std::max(r.decay, kMinEdgeSeconds);
  float length = attack + std::max(r.sustain, 0.0f) + decay;
  SoundRecipe shaped = r;
  // A note longer than the instrument does not stretch it: the tone ends at its own length.
  if (seconds > 0 && seconds < length) {
    // A note shorter than the instrument: shorten the hold, then the fall.
    const float spare = seconds - attack - kMinEdgeSeconds;
    // With attack 0.01, sustain 0.1 and decay 0.1, a 0.15 s note gets a hold of 0.038 and a fall
    // of 0.102. At 0.05 s the hold is gone and the fall is 0.04.
    shaped.sustain = std::clamp(std::min(r.sustain, spare - decay), 0.0f, r.sustain);
    decay = std::max(kMinEdgeSeconds, seconds - attack - shaped.sustain);
    length = seconds;
  }
  const size_t count = static_cast<size_t>(std::ceil(length * static_cast<float>(rate)));
  std::vector<float> out(count, 0.0f);
  NoiseSource noise(r.seed);
  OnePole low(r.lowPass, rate);
  OnePole highSplit(r.highPass, rate);
  double phase = 0;
  float noiseValue = noise.Next();
  const float vibratoOctaves = r.vibratoDepth / 12.0f;
  size_t end = count;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // Slide adds up over time and its change adds half t squared: a slide of -2 is one octave down
    // after 0.5 s, so 440 Hz has become 220.
    float octaves = r.slide * t + 0.5f * r.deltaSlide * t * t;
    if (vibratoOctaves != 0) octaves += vibratoOctaves * std::sin(kTwoPi * r.vibratoRate * t);
    const float f = frequency * std::exp2(octaves);
    // Vibrato is already included, so a downward wobble alone can end the sound. A tone that
    // starts below the floor comes back empty.
    if (r.minFrequency > 0 && f < r.minFrequency) {
      end = i;
      break;
    }
    // Phase counts cycles and is accumulated rather than computed from t, so a changing frequency
    // bends the wave without a jump.
    phase += static_cast<double>(f) / rate;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      noiseValue = noise.Next();
    }
    const float p = static_cast<float>(phase);
    float x = 0;
    switch (r.wave) {
      case Waveform::Square:
        x = p < r.duty ? 1.0f : -1.0f;
        break;
      case Waveform::Sawtooth:
        x = 2.0f * p - 1.0f;
        break;
      case Waveform::Sine:
        x = std::sin(kTwoPi * p);
        break;
      case Waveform::Triangle:
        x = 1.0f - 4.0f * std::fabs(p - 0.5f);
        break;
      case Waveform::Noise:
        x = noiseValue;
        break;
    }
    x = low.Step(x);
    // High-pass is the signal minus its low-passed part. The test is needed because a corner of 0
    // passes everything, and subtracting that would leave silence.
    if (r.highPass > 0) x -= highSplit.Step(x);
    out[i] = x * Envelope(shaped, t, attack, decay);
  }
  // A sound cut short by its pitch floor fades out instead of clicking.
  if (end < count) {
    // At 44100 Hz this is 88 samples, or the whole sound if shorter; the last factor is exactly 0.
    const size_t fade =
        std::min(end, static_cast<size_t>(kMinEdgeSeconds * static_cast<float>(rate)));
    for (size_t k = 0; k < fade; ++k)
      out[end - fade + k] *= 1.0f - static_cast<float>(k + 1) / static_cast<float>(fade);
    out.resize(end);
  }
  return out;
}

AudioClip ToClip(const std::string& name, const std::vector<float>& mix, float volume, int rate) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate;
  float largest = 0;
  for (float s : mix) largest = std::max(largest, std::fabs(s));
  const float target = std::clamp(volume, 0.0f, 1.0f);
  // An all-zero mix has no peak to divide by and stays silent.
  const float scale = largest > 0 ? target / largest : 0.0f;
  clip.samples.reserve(mix.size());
  int16_t loudest = 0;
  for (float s : mix) {
    // Scaling by 32767 keeps both signs symmetric, so the absolute value taken below fits in 16
    // bits.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f));
    clip.samples.push_back(v);
    loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
  }
  clip.peak = static_cast<float>(loudest) / 32767.0f;
  return clip;
}

}  // namespace

const char* WaveformName(Waveform waveform) {
  switch (waveform) {
    case Waveform::Square:
      return "Square";
    case Waveform::Sawtooth:
      return "Sawtooth";
    case Waveform::Sine:
      return "Sine";
    case Waveform::Triangle:
      return "Triangle";
    case Waveform::Noise:
      return "Noise";
  }
  return "Unknown";
}

// Compares against WaveformName so the two spellings cannot drift apart; case matters.
std::optional<Waveform> ParseWaveform(const std::string& name) {
  for (Waveform w :
       {Waveform::Square, Waveform::Sawtooth, Waveform::Sine, Waveform::Triangle, Waveform::Noise})
    if (name == WaveformName(w)) return w;
  return std::nullopt;
}

AudioClip Synth::Render(const std::string& name, const SoundRecipe& recipe, int sampleRate) {
  return ToClip(name, Tone(recipe, recipe.frequency, 0, sampleRate), recipe.volume, sampleRate);
}

std::optional<float> Synth::NoteFrequency(const std::string& note) {
  // Semitones above C, where an octave begins, though the table is indexed from A.
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return std::nullopt;
  int semitone = kSemitones[note[0] - 'A'];
  size_t at = 1;
  if (note[at] == '#') {
    ++semitone;
    ++at;
  } else if (note[at] == 'b') {
    --semitone;
    ++at;
  }
  // Exactly one octave digit must remain. The length is tested first, so "C#" is rejected before a
  // digit is read, as is "C10".
  if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return std::nullopt;
  const int octave = note[at] - '0';
  // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference; Bb2 gives 46, about 116.5 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

AudioClip Synth::RenderMusic(const std::string& name, const MusicRecipe& music, int sampleRate) {
  struct Note {
    size_t step, steps;
    float frequency;
  };
  std::vector<std::vector<Note>> voices;
  size_t totalSteps = 0;
  for (size_t v = 0; v < music.voices.size(); ++v) {
    std::vector<Note> notes;
    std::istringstream tokens(music.voices[v].notes);
    std::string token;
    size_t step = 0;
    while (tokens >> token) {
      if (token == "~") {
        // A hold extends only a note that reaches this very step. In "C4 ~ - ~" the first hold
        // makes the note two steps long; the last follows a rest and is silent.
        if (!notes.empty() && notes.back().step + notes.back().steps == step) ++notes.back().steps;
      } else if (token != "-") {
        const std::optional<float> f = NoteFrequency(token);
        if (!f)
          throw MusicError("voice " + std::to_string(v) + ", step " + std::to_string(step) + ": '" +
                           token + "' is not a note (C4, F#3, Bb2), a rest (-) or a hold (~)");
        notes.push_back({step, 1, *f});
      }
      ++step;
    }
    // The longest voice sets the loop; a shorter one is silent until the loop restarts.
    totalSteps = std::max(totalSteps, step);
    voices.push_back(std::move(notes));
  }
  if (totalSteps == 0 || !(music.stepSeconds > 0)) return ToClip(name, {}, 0, sampleRate);
  const size_t length = static_cast<size_t>(
      std::lround(static_cast<double>(totalSteps) * music.stepSeconds * sampleRate));
  std::vector<float> mix(length, 0.0f);
  for (size_t v = 0; v < voices.size(); ++v) {
    const SoundRecipe& instrument = music.voices[v].instrument;
    for (const Note& n : voices[v]) {
      const float seconds = static_cast<float>(n.steps) * music.stepSeconds;
      const std::vector<float> tone = Tone(instrument, n.frequency, seconds, sampleRate);
      // Rounded from the absolute step, so errors do not pile up: at 5512.5 samples per step, step
      // 2 starts at 11025, not 11026.
      const size_t start = static_cast<size_t>(
          std::lround(static_cast<double>(n.step) * music.stepSeconds * sampleRate));
      // Whatever rings past the end wraps to the start: the loop is seamless.
      for (size_t k = 0; k < tone.size(); ++k)
        mix[(start + k) % length] += tone[k] * instrument.volume;
    }
  }
  if (music.drive > 0) {
    float largest = 0;
    for (float s : mix) largest = std::max(largest, std::fabs(s));
    if (largest > 0) {
      // Dividing by the peak makes drive act alike however many voices add up, and norm keeps the
      // peak at 1. With drive 2, a sample at half the peak rises to about 0.79.
      const float norm = std::tanh(music.drive);
      for (float& s : mix) s = std::tanh(music.drive * s / largest) / norm;
    }
  }
  return ToClip(name, mix, music.volume, sampleRate);
}

}  // namespace engine
