#pragma once
// The engine log: every message has a type, a text and a stack trace. Listeners
// subscribe to the stream of messages; everything is mirrored to stderr.
#include <exception>
#include <functional>
#include <string>

namespace engine {

// The numbers are stable: stored logs keep them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType type);

struct LogMessage {
  LogType type;
  std::string text;
  std::string stackTrace;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Assert(const std::string& text);
  static void Exception(const std::string& text, const std::string& stackTrace);
  static void Exception(const std::exception& error);
  // Not delivered to the stream; printed to stderr only when verbose.
  static void Debug(const std::string& text);

  using Listener = std::function<void(const LogMessage&)>;
  static int Subscribe(Listener listener);
  static void Unsubscribe(int id);

  static void SetMirrorToStderr(bool mirror);
  static void SetVerbose(bool verbose);
  // The call stack of the caller, one frame per line.
  static std::string CaptureStackTrace(int skipFrames = 1);
  // Runs `fn`, logging an escaping exception instead of propagating it. A
  // template, so the frame loop's hot paths wrap their calls without allocating.
  template <class Fn>
  static void Guard(Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      Exception(e);
    } catch (...) {
      Exception("Unknown exception", CaptureStackTrace());
    }
  }
};

}  // namespace engine
