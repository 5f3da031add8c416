#include "diagnostics/LogOutbox.h"

#include <cerrno>
#include <exception>
#include <utility>
#include <vector>

#include "diagnostics/HttpsLogSender.h"
#include "diagnostics/HttpsLogSenderSettings.h"
#include "diagnostics/OutboxCursor.h"
#include "platform/core/Log.h"
#include "platform/device/SystemInfo.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace KIVExtensions::ConfigGUI::Networking {

struct LogOutbox::State : std::enable_shared_from_this<State> {
  LogSave* save = nullptr;
  std::string folder;
  Send send;
  Limits limits;
  size_t inFlight = 0;
  uint64_t started = 0, ended = 0;
  int failuresInRow = 0;
  bool stopped = false;
  bool pumping = false;
  bool startFailureSaid = false;
  bool cursorFailureSaid = false;
  bool cursorCleared = false;

  std::string CursorPath() const { return engine::Paths::Join(folder, OutboxCursor::fileName); }

  // Where the upload stands, before the requests past it are made: a crash
  // after this loses them at worst, and never sends one twice.
  void WriteCursor() {
    const auto cursor = OutboxCursor::Of(*save);
    if (!cursor) return;
    cursorCleared = false;
    try {
      engine::Files::WriteAllText(CursorPath(), cursor->ToJson());
    } catch (const engine::FileError& e) {
      if (!std::exchange(cursorFailureSaid, true))
        engine::Log::Warning(std::string("Log upload: where it stands is not saved (") + e.what() +
                             "); the next start may skip messages this run sends");
    }
  }

  void Pump() {
    if (pumping || stopped) return;
    pumping = true;
    const size_t free = limits.maxInFlight > inFlight ? limits.maxInFlight - inFlight : 0;
    const size_t waiting = save->Logs().size() - save->Sent();
    const size_t count = std::min(free, waiting);
    if (count == 0) {
      pumping = false;
      return;
    }
    // Read on every pump: a designer may turn uploads on or point them elsewhere.
    const Internal::HttpsLogSenderSettings settings = Internal::HttpsLogSenderSettings::Load();
    if (!settings.Enabled) {
      // Messages captured while uploads are off are not for the server: they
      // are passed, and the cursor is removed (once), which counts every
      // stored message as sent at the next start.
      save->SetSent(save->Logs().size());
      if (!std::exchange(cursorCleared, true)) {
        try {
          engine::Files::Delete(CursorPath());
        } catch (const engine::FileError&) {
        }
      }
      pumping = false;
      return;
    }
    std::vector<AspNetData> forms;
    forms.reserve(count);
    const std::string device = engine::SystemInfo::DeviceModel();
    for (size_t i = save->Sent(); forms.size() < count; ++i) {
      const Log& log = save->Logs()[i];
      std::string text = log.LogType == engine::LogType::Exception
                             ? log.LogString + "\n " + log.StackTrace
                             : log.LogString;
      forms.emplace_back(engine::LogTypeName(log.LogType), std::move(text), settings.GameGUID,
                         device);
    }
    save->SetSent(save->Sent() + count);
    WriteCursor();
    const engine::HttpTimeouts timeouts{limits.connectTimeoutMs, limits.totalTimeoutMs};
    std::weak_ptr<State> self = weak_from_this();
    std::string startFailure;
    for (const AspNetData& form : forms) {
      try {
        ++inFlight;
        ++started;
        send(settings.ServerAddress, form, timeouts, [self](long status) {
          if (auto state = self.lock()) state->OnEnded(status);
        });
      } catch (const std::exception& e) {
        // Not made, and not made again: the message is passed.
        --inFlight;
        --started;
        if (startFailure.empty()) startFailure = e.what();
      }
    }
    pumping = false;
    // Said once a run, last: the line itself is captured and waits to be sent.
    if (!startFailure.empty() && !std::exchange(startFailureSaid, true))
      engine::Log::Warning("Log upload could not start: " + startFailure);
  }

  void OnEnded(long status) {
    --inFlight;
    ++ended;
    failuresInRow = status == 0 ? failuresInRow + 1 : 0;
    if (failuresInRow >= limits.maxFailuresInRow && !stopped) {
      stopped = true;
      const size_t waiting = save->Logs().size() - save->Sent();
      engine::Log::Warning("Log upload stops for this run: " + std::to_string(failuresInRow) +
                           " requests in a row got no answer; the " + std::to_string(waiting) +
                           " messages not sent wait in " + LogSave::fileName +
                           " for the next start");
      return;
    }
    Pump();
  }
};

LogOutbox::LogOutbox(LogSave& save, std::string folder, Send send)
    : state_(std::make_shared<State>()) {
  state_->save = &save;
  state_->folder = std::move(folder);
  state_->send = send ? std::move(send) : Send(&HttpsLogSender::SendLogToServer);
}

LogOutbox::~LogOutbox() = default;

void LogOutbox::Restore() {
  State& s = *state_;
  const std::string path = s.CursorPath();
  // Without a cursor (a first start, or a log of an older game, which sent
  // each message as it captured it) every stored message counts as sent.
  s.save->SetSent(s.save->Logs().size());
  std::string text;
  try {
    text = engine::Files::ReadAllText(path, OutboxCursor::MAX_FILE_BYTES);
  } catch (const engine::FileError& e) {
    if (e.Code() != ENOENT) {
      // Left for a person to look at until a send writes a cursor over it.
      s.cursorCleared = true;
      engine::Log::Warning(std::string("Log upload: where it stood cannot be read (") + e.what() +
                           "); the stored messages count as sent");
    }
    return;
  }
  try {
    s.save->SetSent(OutboxCursor::Parse(text, path).SentIn(*s.save));
  } catch (const std::exception& e) {
    std::string aside;
    try {
      aside = "; moved to '" + engine::Files::MoveAside(path) + "'";
    } catch (const engine::FileError&) {
    }
    engine::Log::Warning(std::string("Log upload: ") + e.what() + aside +
                         "; the stored messages count as sent");
  }
}

void LogOutbox::Pump() { state_->Pump(); }
std::string LogOutbox::CursorPath() const { return state_->CursorPath(); }
size_t LogOutbox::InFlight() const { return state_->inFlight; }
bool LogOutbox::Stopped() const { return state_->stopped; }
uint64_t LogOutbox::Started() const { return state_->started; }
uint64_t LogOutbox::Ended() const { return state_->ended; }
const LogOutbox::Limits& LogOutbox::GetLimits() const { return state_->limits; }
void LogOutbox::SetLimits(const Limits& limits) { state_->limits = limits; }

}  // namespace KIVExtensions::ConfigGUI::Networking
