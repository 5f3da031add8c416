#include "core/content/AudioReader.h"

void AudioReader::Read(ContentReading& reading) {
  using Json = ContentReading::Json;
  JsonFieldReader r = reading.Reader(ContentReading::ConfigFile(AudioConfiguration::CLASS_NAME),
                                     AudioConfiguration::CLASS_NAME);
  auto json = reading.Open(r);
  if (!json) return;
  auto a = std::make_shared<AudioConfiguration>();
  a->SetName(AudioConfiguration::CLASS_NAME);
  for (int i = 0; i < AudioConfiguration::CLIP_ARRAY_COUNT; ++i) {
    std::string key = "_clipsArray_" + std::to_string(i);
    const Json* list = r.Array(*json, "", key.c_str());
    if (!list) continue;
    for (size_t k = 0; k < list->size(); ++k) {
      std::string clip;
      if (r.StringValue((*list)[k], JsonFieldReader::Item(key, k), clip))
        a->GetSoundArray(i)->push_back(clip);
    }
  }
  reading.Content().Audio = a;
}
