/*
 * Gathers the loaded configuration assets into one list that shares their ownership, leaving out
 * the null ones.
 */
#include "core/GameContent.h"

std::vector<std::shared_ptr<Configuration>> GameContent::Configurations() const {
  std::vector<std::shared_ptr<Configuration>> all;
  for (std::shared_ptr<Configuration> asset : std::initializer_list<std::shared_ptr<Configuration>>{
           Assets, Gameplay, Levels, GUI, Audio, Editor})
    if (asset) all.push_back(asset);
  return all;
}
