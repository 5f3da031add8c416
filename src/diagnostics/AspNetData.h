#pragma once
// The body of one log upload: what happened, the game and the device.
#include <string>

#include "diagnostics/HttpsMessage.h"

namespace KIVExtensions::ConfigGUI::Networking {

class AspNetData {
 public:
  // `GUID` comes from the upload settings as they are now, `DeviceModel` from
  // the system. `logType` is the engine's log type name ("Warning", ...).
  AspNetData(std::string logType, std::string message);
  AspNetData(HttpsMessage logType, std::string message);
  // With every member given (tests and tools).
  AspNetData(std::string logType, std::string message, std::string guid, std::string deviceModel);

  std::string LogType;
  std::string Message;
  std::string GUID;
  std::string DeviceModel;

  // Compact UTF-8 JSON without byte-order mark, members in the order above:
  // {"LogType":"…","Message":"…","GUID":"…","DeviceModel":"…"}.
  std::string JsonBody() const;
};

}  // namespace KIVExtensions::ConfigGUI::Networking
