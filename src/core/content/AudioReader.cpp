/*
 * Turns the audio configuration's JSON into an AudioConfiguration and hands it to the shared
 * content. One pass reads the sound recipes, then the clip arrays that name them, then pitches,
 * music and the two volumes. Recipes must come first, because each clip name is checked against
 * those already parsed or already reported. A bad value is reported as a problem and reading goes
 * on, so one run can list many mistakes. The same recipe parser serves the named sounds and the
 * instruments of the music's voices.
 */
#include "core/content/AudioReader.h"

#include <algorithm>
#include <set>

#include "platform/audio/Synth.h"
#include "types/PitchType.h"
#include "types/Sound.h"

namespace {

using Json = ContentReading::Json;

class AudioReading {
 public:
  // Holds references only, so the ContentReading must outlive this object.
  explicit AudioReading(ContentReading& reading) : reading(reading), problems(reading.Problems()) {}

  void Read() {
    JsonFieldReader r = reading.Reader(ContentReading::ConfigFile(AudioConfiguration::CLASS_NAME),
                                       AudioConfiguration::CLASS_NAME);
    // Without a document nothing is stored, and the content's Audio stays as it was.
    auto json = reading.Open(r);
    if (!json) return;
    auto a = std::make_shared<AudioConfiguration>();
    a->SetName(AudioConfiguration::CLASS_NAME);
    if (const Json* recipes = r.Object(*json, "", "Recipes", false)) {
      for (const auto& [name, recipe] : recipes->items()) {
        engine::SoundRecipe parsed;
        // Only a recipe without problems is stored; the name of a refused one goes into
        // recipeProblems.
        if (Recipe(r, recipe, JsonFieldReader::Field("Recipes", name), parsed))
          a->Recipes[name] = parsed;
      }
    }
    for (int i = 0; i < AudioConfiguration::CLIP_ARRAY_COUNT; ++i) {
      std::string key = "_clipsArray_" + std::to_string(i);
      const Json* list = r.Array(*json, "", key.c_str());
      if (!list) continue;
      for (size_t k = 0; k < list->size(); ++k) {
        std::string clip;
        const std::string field = JsonFieldReader::Item(key, k);
        // An entry that yields no string is skipped without leaving a gap, so later clips move up
        // one place in the sound array.
        if (!r.StringValue((*list)[k], field, clip)) continue;
        // A clip is made from its recipe: a name without one would stay silent.
        if (!a->Recipes.count(clip) && !recipeProblems.count(clip))
          r.Problem(field, "no recipe named '" + clip + "' in Recipes");
        // The clip is added even when its recipe is missing or was refused; only the problem list
        // tells of it.
        a->GetSoundArray(i)->push_back(clip);
      }
    }
    if (const Json* pitches = r.Object(*json, "", "Pitch", false)) {
      for (const auto& [soundName, value] : pitches->items()) {
        const std::string field = JsonFieldReader::Field("Pitch", soundName);
        const std::optional<Sound> sound = ParseSound(soundName);
        std::string type;
        if (!sound) {
          r.Problem(field, "unknown sound '" + soundName + "'");
        } else if (r.StringValue(value, field, type)) {
          if (const std::optional<PitchType> pitch = ParsePitchType(type))
            a->Pitches[static_cast<size_t>(*sound)] = *pitch;
          else
            r.Problem(field, "unknown pitch type '" + type +
                                 "' (Normal, Low, High, RandomLow, RandomNormal, RandomHigh)");
        }
      }
    }
    if (const Json* music = r.Object(*json, "", "Music", false)) Music(r, *music, a->Music);
    Volume(r, *json, "MusicVolume", a->MusicVolume);
    Volume(r, *json, "EffectsVolume", a->EffectsVolume);
    // Reached even when problems were reported above, so a stored configuration does not mean the
    // file was free of errors.
    reading.Content().Audio = a;
  }

  static void Volume(JsonFieldReader& r, const Json& json, const char* key, float& out) {
    // Read into a copy so that a refused number leaves the default alone: 1.2 is reported and
    // `out` keeps its value.
    float v = out;
    if (!r.Float(json, "", key, v, false)) return;
    if (v < 0 || v > 1)
      r.Problem(key, "a volume is between 0 and 1, not " + std::to_string(v));
    else
      out = v;
  }

  // One recipe: every field optional but the wave; unknown fields are typos.
  bool Recipe(JsonFieldReader& r, const Json& json, const std::string& field,
              engine::SoundRecipe& out) {
    // Success is judged by whether the problem list grew during this call, so any problem reported
    // to it below refuses the whole recipe.
    const size_t before = problems.size();
    // Cuts at the first dot only: "Recipes.Jump" gives "Jump", the form in which clips name it,
    // and a name with dots of its own stays whole.
    const std::string name = field.substr(field.find('.') + 1);
    if (!r.IsObject(json, field)) {
      recipeProblems.insert(name);
      return false;
    }
    // Must list Wave, Seed and every key of the number table below; a key added only there would
    // be read but also reported as unknown.
    static const std::set<std::string> known = {
        "Wave",    "Attack",     "Sustain",      "Decay",        "Punch",       "Frequency",
        "Slide",   "DeltaSlide", "MinFrequency", "VibratoDepth", "VibratoRate", "Duty",
        "LowPass", "HighPass",   "Volume",       "Seed"};
    for (const auto& [key, value] : json.items())
      if (!known.count(key)) r.Problem(JsonFieldReader::Field(field, key), "unknown recipe field");
    std::string wave;
    if (r.String(json, field, "Wave", wave)) {
      if (const std::optional<engine::Waveform> w = engine::ParseWaveform(wave))
        out.wave = *w;
      else
        r.Problem(JsonFieldReader::Field(field, "Wave"),
                  "unknown wave '" + wave + "' (Square, Sawtooth, Sine, Triangle, Noise)");
    }
    struct Number {
      const char* key;
      float* value;
      float low, high;
    };
    // Each row points into `out`, whose present value serves as the default; both bounds are
    // allowed.
    const Number numbers[] = {{"Attack", &out.attack, 0, 10},
                              {"Sustain", &out.sustain, 0, 10},
                              {"Decay", &out.decay, 0, 10},
                              {"Punch", &out.punch, 0, 4},
                              {"Frequency", &out.frequency, 1, 20000},
                              {"Slide", &out.slide, -40, 40},
                              {"DeltaSlide", &out.deltaSlide, -400, 400},
                              {"MinFrequency", &out.minFrequency, 0, 20000},
                              {"VibratoDepth", &out.vibratoDepth, 0, 24},
                              {"VibratoRate", &out.vibratoRate, 0, 100},
                              {"Duty", &out.duty, 0, 1},
                              {"LowPass", &out.lowPass, 0, 22000},
                              {"HighPass", &out.highPass, 0, 22000},
                              {"Volume", &out.volume, 0, 1}};
    for (const Number& n : numbers) {
      float v = *n.value;
      if (!r.Float(json, field, n.key, v, false)) continue;
      if (v < n.low || v > n.high)
        r.Problem(JsonFieldReader::Field(field, n.key),
                  "out of range " + std::to_string(n.low) + " to " + std::to_string(n.high));
      else
        *n.value = v;
    }
    int32_t seed = static_cast<int32_t>(out.seed);
    // A negative seed wraps around to unsigned: -1 becomes 4294967295.
    if (r.Int(json, field, "Seed", seed, false)) out.seed = static_cast<uint32_t>(seed);
    // The parts can each be in range and still fail together: 4 + 4 + 4 seconds makes 12, above
    // the limit of 10. The negated comparison also refuses a NaN.
    if (!(out.Seconds() > 0) || out.Seconds() > 10)
      r.Problem(field, "Attack + Sustain + Decay must be above 0 and at most 10 seconds");
    if (problems.size() != before) recipeProblems.insert(name);
    return problems.size() == before;
  }

  void Music(JsonFieldReader& r, const Json& json, engine::MusicRecipe& out) {
    r.Float(json, "Music", "StepSeconds", out.stepSeconds);
    if (!(out.stepSeconds > 0.02f) || out.stepSeconds > 4)
      r.Problem("Music.StepSeconds", "a step lasts between 0.02 and 4 seconds");
    float volume = out.volume;
    // Unlike the volumes outside Music, this one is clamped without a report: 1.5 becomes 1.
    if (r.Float(json, "Music", "Volume", volume, false))
      out.volume = std::clamp(volume, 0.0f, 1.0f);
    float drive = out.drive;
    if (r.Float(json, "Music", "Drive", drive, false)) {
      if (drive < 0 || drive > 4)
        r.Problem("Music.Drive", "out of range 0 to 4");
      else
        out.drive = drive;
    }
    const Json* voices = r.Array(json, "Music", "Voices");
    if (!voices) return;
    for (size_t v = 0; v < voices->size(); ++v) {
      const std::string field = JsonFieldReader::Item("Music.Voices", v);
      const Json& voice = (*voices)[v];
      if (!r.IsObject(voice, field)) continue;
      engine::MusicVoice parsed;
      const Json* instrument = r.Object(voice, field, "Instrument");
      const bool ok =
          instrument &&
          Recipe(r, *instrument, JsonFieldReader::Field(field, "Instrument"), parsed.instrument);
      // Notes are read before `ok` is tested, so a voice with a bad instrument still gets its
      // notes' problems reported. Only a voice with both parts is kept.
      if (!r.String(voice, field, "Notes", parsed.notes) || !ok) continue;
      out.voices.push_back(parsed);
    }
    // The notes are checked here, so a typo is a content problem, not a silent tune.
    try {
      // A trial run whose result is dropped; it matters only for the MusicError it may throw,
      // which becomes a content problem instead of leaving the reader.
      engine::Synth::RenderMusic("check", engine::MusicRecipe{out.stepSeconds, out.voices, 0},
                                 1000);
    } catch (const engine::MusicError& e) {
      r.Problem("Music.Voices", e.what());
    }
  }

  ContentReading& reading;
  std::vector<ContentProblem>& problems;
  // Filled by Recipe and consulted for the clips, so that a clip naming a refused recipe does not
  // add a second, misleading "no recipe" problem.
  std::set<std::string> recipeProblems;  // recipes already reported
};

}  // namespace

void AudioReader::Read(ContentReading& reading) { AudioReading(reading).Read(); }
