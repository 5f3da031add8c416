#pragma once
// A load of a configuration asset by its resource path. Content is read from
// the resources folder on the spot, so a request is done when it is returned;
// `asset` is empty when nothing of that type was found.
#include <memory>
#include <string>

class Configuration;

struct ConfigurationRequest {
  std::string path;  // "_Configuration/Levels" for LevelsConfiguration
  bool isDone = false;
  std::shared_ptr<Configuration> asset;
};
