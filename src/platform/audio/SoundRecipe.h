#pragma once
// A short sound described by a handful of numbers, the way classic game-sound
// generators do it: an oscillator (or pitched noise) whose frequency slides
// and wobbles, shaped by an attack-sustain-decay envelope and two one-pole
// filters. The synth renders a recipe into a clip; designers change sounds by
// editing the numbers, not by recording files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Waveform : int32_t { Square = 0, Sawtooth = 1, Sine = 2, Triangle = 3, Noise = 4 };

// The waveform's name as written in content ("Square"), and back.
const char* WaveformName(Waveform waveform);
std::optional<Waveform> ParseWaveform(const std::string& name);

struct SoundRecipe {
  Waveform wave = Waveform::Square;
  // Envelope, in seconds: rise to full, hold, fall to silence.
  float attack = 0.0f;
  float sustain = 0.1f;
  float decay = 0.1f;
  // Extra loudness at the start of the hold, fading over it (0 none, 1 double).
  float punch = 0.0f;
  // Start frequency in Hz; for noise, how often a new random value is drawn.
  float frequency = 440.0f;
  // Pitch change in octaves per second (negative falls), and its own change
  // in octaves per second squared.
  float slide = 0.0f;
  float deltaSlide = 0.0f;
  // The sound stops early when a falling pitch passes this (0: never).
  float minFrequency = 0.0f;
  // Vibrato: depth in semitones and rate in Hz.
  float vibratoDepth = 0.0f;
  float vibratoRate = 0.0f;
  // Share of the period the square wave is high (0..1).
  float duty = 0.5f;
  // One-pole filters' corner frequencies in Hz (0: off).
  float lowPass = 0.0f;
  float highPass = 0.0f;
  // The clip's peak as a share of full scale: the synth scales to it.
  float volume = 0.5f;
  // Seed of the noise, so a recipe always sounds the same.
  uint32_t seed = 1;

  float Seconds() const { return attack + sustain + decay; }
};

// One line of a tune: an instrument and its notes, one per step. A note is a
// name and octave ("C4", "F#3", "Bb2") or "-" for a rest; "~" holds the
// previous note one more step.
struct MusicVoice {
  SoundRecipe instrument;  // its frequency and slide are ignored
  std::string notes;       // separated by spaces
};

// A looping tune: every voice plays its notes in steps of `stepSeconds`,
// repeated until the longest voice ends; the clip loops seamlessly.
struct MusicRecipe {
  float stepSeconds = 0.25f;
  std::vector<MusicVoice> voices;
  float volume = 0.5f;
  // Soft saturation of the whole tune (0 off, 1..4 warmer and denser): the
  // voices' coinciding onsets are rounded off, so the tune sounds louder for
  // the same peak and leaves the mixer more room for the effects.
  float drive = 0.0f;
};

}  // namespace engine
