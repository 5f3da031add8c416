/*
 * Finds a configuration asset by class name by loading the whole content folder and searching the
 * result.
 */
#include "core/Configuration.h"

#include "core/ContentLoader.h"
#include "platform/core/Log.h"

std::string Configuration::ResourcePath(const std::string& className) {
  std::string stem = className;
  const std::string word = "Configuration";
  // Only the first occurrence is cut; a name without the word is kept whole.
  if (auto at = stem.find(word); at != std::string::npos) stem.erase(at, word.size());
  return std::string(RESOURCES_FOLDER) + "/" + stem;
}

std::shared_ptr<Configuration> Configuration::Load(const std::string& className) {
  // Each call reads the folder afresh, so edits made to an asset from an earlier load do not show
  // in this one.
  ContentLoader loader = ContentLoader::FromResources();
  if (!loader.Ok()) {
    for (const auto& problem : loader.Problems()) engine::Log::Error(problem.ToString());
    return nullptr;
  }
  for (const auto& asset : loader.Content()->Configurations())
    if (asset && className == asset->ClassName()) return asset;
  return nullptr;
}
