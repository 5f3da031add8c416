#include "core/GameplayConfiguration.h"

#include "persistence/PlayerProgressHelper.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

void GameplayConfiguration::ClearAllGameFiles() {
  std::string progressFile = PlayerProgressHelper::SaveFilePath();
  if (engine::Files::Exists(progressFile)) engine::Files::Delete(progressFile);
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Save();
  engine::Log::Info("All data cleared!");
}
