#include "core/GameplayConfiguration.h"

#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

void GameplayConfiguration::ClearAllGameFiles() {
  std::string progressFile = PlayerProgressHelper::SaveFilePath();
  if (engine::Files::Exists(progressFile)) engine::Files::Delete(progressFile);
  engine::Preferences::DeleteAll();
  engine::Preferences::Save();
  engine::Log::Info("All data cleared!");
}
