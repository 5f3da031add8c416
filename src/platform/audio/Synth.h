#pragma once
// Renders sound recipes and tunes into clips. Pure computation, no device:
// the same recipe always gives the same samples.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

// A tune that cannot be rendered: names the voice, the step and what is wrong.
class MusicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Synth {
 public:
  static constexpr int DEFAULT_RATE = 44100;

  static AudioClip Render(const std::string& name, const SoundRecipe& recipe,
                          int sampleRate = DEFAULT_RATE);
  // Throws MusicError for a note it cannot read.
  static AudioClip RenderMusic(const std::string& name, const MusicRecipe& music,
                               int sampleRate = DEFAULT_RATE);

  // "A4" is 440 Hz; "C#5", "Db5", "G2". None for anything else.
  static std::optional<float> NoteFrequency(const std::string& note);
};

}  // namespace engine
