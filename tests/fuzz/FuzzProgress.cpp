// The progress file's text: whatever it holds, decoding returns (never
// throws, never crashes), a record it accepts is within the game's bounds and
// writes back to text that decodes to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/PlayerProgressHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PlayerProgress progress;
  std::string problem, snapshotProblem;
  if (!PlayerProgressHelper::Decode(text, progress, problem, &snapshotProblem)) return 0;
  if (progress.Level < 0 || progress.Level > PlayerProgress::MAX_LEVEL) std::abort();
  if (progress.NextGUILevel() <= progress.Level) std::abort();
  progress.FillData();
  PlayerProgress again;
  std::string json = PlayerProgressHelper::ToJson(progress);
  if (!PlayerProgressHelper::FromJson(json, again, problem)) std::abort();
  if (PlayerProgressHelper::ToJson(again) != json) std::abort();
  return 0;
}
