/*
 * Turns a logging call into a message with type, text and stack trace and pushes it through Emit,
 * which prints it to stderr and then hands it to the listeners. Debug text goes straight to stderr
 * instead. Delivery is synchronous: a logging call returns after its listeners have run. Listeners
 * and switches share one state without a lock, so callers on several threads must take turns.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#if __has_include(<execinfo.h>) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <execinfo.h>
#define ENGINE_HAS_BACKTRACE 1
#endif

namespace engine {

namespace {

struct LogState {
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  bool mirror = true;
  bool verbose = false;
  int depth = 0;  // nested messages from inside listeners
};

// A function-local static is built on first use, so code that logs while other globals are still
// being constructed finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

const char* StderrTag(LogType type) {
  switch (type) {
    case LogType::Error:
      return "error";
    case LogType::Assert:
      return "assert";
    case LogType::Warning:
      return "warning";
    case LogType::Log:
      return "info";
    case LogType::Exception:
      return "exception";
  }
  // Reached when the value is none of the enumerators, as a number cast to LogType can be.
  return "info";
}

void Emit(LogType type, const std::string& text, const std::string& trace) {
  LogState& s = State();
  if (s.mirror) {
    std::fprintf(stderr, "[%s] %s\n", StderrTag(type), text.c_str());
    if (type == LogType::Exception && !trace.empty()) std::fprintf(stderr, "%s\n", trace.c_str());
  }
  // Depths 0 to 4 deliver; the sixth message of a nested chain can be printed but reaches no
  // listener.
  if (s.depth > 4) return;  // a listener that keeps logging must not recurse for ever
  ++s.depth;
  LogMessage message{type, text, trace};
  auto listeners = s.listeners;  // listeners may subscribe or leave while we deliver
  for (auto& [id, listener] : listeners) {
    // The copy may still hold a listener that an earlier one has just unsubscribed; one added
    // meanwhile waits for the next message.
    if (!s.listeners.count(id)) continue;
    try {
      listener(message);
    } catch (const std::exception& e) {
      if (s.mirror) std::fprintf(stderr, "[error] log listener failed: %s\n", e.what());
    }
  }
  --s.depth;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

std::string Log::CaptureStackTrace(int skipFrames) {
#ifdef ENGINE_HAS_BACKTRACE
  void* frames[48];
  int count = backtrace(frames, 48);
  // backtrace_symbols returns one malloc block with the pointers and their strings, so a single
  // free releases it all. It is null on failure, and the trace is then empty.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                       &std::free);
  std::string out;
  for (int i = skipFrames + 1; i < count && symbols; ++i) {
    std::string line = symbols.get()[i];
    // "binary(mangled+0x1f) [0x...]": demangle the part between '(' and '+'.
    auto open = line.find('(');
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // "app(+0x1f)" has no name between the marks and stays as it is.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> demangled(
          abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
      // C names such as "main" do not demangle; they are kept as found.
      if (status == 0 && demangled)
        line = demangled.get();
      else
        line = mangled;
    }
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
#else
  (void)skipFrames;
  return std::string();
#endif
}

void Log::Info(const std::string& text) { Emit(LogType::Log, text, CaptureStackTrace(2)); }
void Log::Warning(const std::string& text) { Emit(LogType::Warning, text, CaptureStackTrace(2)); }
void Log::Error(const std::string& text) { Emit(LogType::Error, text, CaptureStackTrace(2)); }
void Log::Assert(const std::string& text) { Emit(LogType::Assert, text, CaptureStackTrace(2)); }
void Log::Exception(const std::string& text, const std::string& stackTrace) {
  Emit(LogType::Exception, text, stackTrace);
}
void Log::Exception(const std::exception& error) {
  Emit(LogType::Exception, error.what(), CaptureStackTrace(2));
}

void Log::Debug(const std::string& text) {
  if (State().verbose) std::fprintf(stderr, "[debug] %s\n", text.c_str());
}

int Log::Subscribe(Listener listener) {
  // Ids count up from 1 and are not handed out again, so a stale id cannot remove a later
  // listener.
  int id = State().nextId++;
  State().listeners[id] = std::move(listener);
  return id;
}

void Log::Unsubscribe(int id) { State().listeners.erase(id); }

void Log::SetMirrorToStderr(bool mirror) { State().mirror = mirror; }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

}  // namespace engine
