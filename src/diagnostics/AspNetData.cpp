/*
 * Gathers the four texts of a log upload and writes them as one JSON object. The shorter
 * constructors fill in what the caller leaves out and end in the four-argument one, so the members
 * are set in one place.
 */
#include "diagnostics/AspNetData.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "diagnostics/HttpsLogSenderSettings.h"
#include "platform/device/SystemInfo.h"

namespace KIVExtensions::ConfigGUI::Networking {

// The settings are loaded for each object, so a changed GUID applies from the next message on.
AspNetData::AspNetData(std::string logType, std::string message)
    : AspNetData(std::move(logType), std::move(message),
                 Internal::HttpsLogSenderSettings::Load().GameGUID,
                 engine::SystemInfo::DeviceModel()) {}

// The explicit std::string selects the text overload above.
AspNetData::AspNetData(HttpsMessage logType, std::string message)
    : AspNetData(std::string(HttpsMessageName(logType)), std::move(message)) {}

AspNetData::AspNetData(std::string logType, std::string message, std::string guid,
                       std::string deviceModel)
    : LogType(std::move(logType)),
      Message(std::move(message)),
      GUID(std::move(guid)),
      DeviceModel(std::move(deviceModel)) {}

std::string AspNetData::JsonBody() const {
  // ordered_json keeps the order of insertion; plain json would sort the names and put DeviceModel
  // first.
  nlohmann::ordered_json body;
  body["LogType"] = LogType;
  body["Message"] = Message;
  body["GUID"] = GUID;
  body["DeviceModel"] = DeviceModel;
  // A message with broken UTF-8 still goes out, with U+FFFD in place.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace KIVExtensions::ConfigGUI::Networking
