#pragma once
// Facts about the machine the game runs on.
#include <string>

namespace engine {

class SystemInfo {
 public:
  // The device's model name as the system reports it: on Linux the machine's
  // product name; where there is none, the operating system and architecture
  // (for example "Linux x86_64").
  static std::string DeviceModel();
  // The operating system and architecture alone.
  static std::string OperatingSystem();
};

}  // namespace engine
