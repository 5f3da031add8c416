#include "core/GameplayConfiguration.h"

#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/device/Share.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

void GameplayConfiguration::ClearAllGameFiles() {
  std::string progressFile = PlayerProgressHelper::SaveFilePath();
  // A player who has not saved yet has no file, so deletion is tried only when it exists.
  if (engine::Files::Exists(progressFile)) engine::Files::Delete(progressFile);
  engine::Preferences::DeleteAll();
  engine::Preferences::Save();
  engine::Log::Info("All data cleared!");
}

void GameplayConfiguration::ExportProgress() {
  std::string code, problem;
  if (!PlayerProgressHelper::ExportCode(code, problem)) {
    engine::Log::Warning("The progress cannot be exported: " + problem);
    return;
  }
  PlayerProgressCode = code;
  // Out to where a player can paste it: the share sheet, else the clipboard
  // and a file of its own (not the log's). The code itself is never logged:
  // the log is uploaded.
  const engine::ShareResult shared = engine::Share::ShareText(code, PROGRESS_CODE_FILE);
  if (shared.ok)
    engine::Log::Info("Progress code exported: " + shared.message);
  else
    engine::Log::Warning("The progress code could not be shared: " + shared.message);
}

void GameplayConfiguration::ImportProgress() {
  std::string problem;
  if (!PlayerProgressHelper::ImportCode(PlayerProgressCode, problem)) {
    engine::Log::Warning("The progress code was not imported, the progress is unchanged: " +
                         problem);
    return;
  }
  engine::Log::Info("Progress imported from its code; the game goes on from it");
}

int32_t GameplayConfiguration::StarsFor(int32_t castleHP, int32_t maxHP) const {
  if (maxHP <= 0) return 1;
  const float health = static_cast<float>(castleHP) / static_cast<float>(maxHP);
  // A hair of slack, so 8 of 10 at 0.8 counts whatever the rounding.
  constexpr float slack = 1e-4f;
  if (health + slack >= ThreeStarsHealth) return 3;
  if (health + slack >= TwoStarsHealth) return 2;
  return 1;
}
