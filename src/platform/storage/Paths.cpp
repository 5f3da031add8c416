/*
 * Works out where per-user data and shipped content live, and offers the text operations on paths
 * that this needs. One process-wide state holds the application name and two optional overrides;
 * an empty override means the default is computed anew at each call, so a later change of name or
 * environment takes effect. Nothing here locks that state.
 */
#include "platform/storage/Paths.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/storage/Files.h"

#ifndef ENGINE_DEFAULT_RESOURCES_DIR
#define ENGINE_DEFAULT_RESOURCES_DIR "content"
#endif

namespace engine {

namespace {

struct PathState {
  std::string dataDir;  // empty: the default
  std::string applicationName = "app";
  std::string resourcesDir;  // empty: the default
};

PathState& State() {
  static PathState state;
  return state;
}

// Stops at one character, so the root "/" survives.
std::string TrimSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string Paths::DefaultPersistentDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string& name = State().applicationName;
  // A relative XDG_DATA_HOME is passed over, as the XDG convention asks, and HOME is tried next.
  if (xdg && xdg[0] == '/') return Join(TrimSlashes(xdg), name);
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return Join(Join(TrimSlashes(home), ".local/share"), name);
  return name + "-data";  // no home at all: next to where we run
}

void Paths::SetApplicationName(const std::string& name) {
  State().applicationName = name.empty() ? std::string("app") : name;
}

const std::string& Paths::ApplicationName() { return State().applicationName; }

std::string Paths::PersistentDataPath() {
  std::string dir = State().dataDir.empty() ? DefaultPersistentDataPath() : State().dataDir;
  // Checked at each call, so a folder deleted while the program runs is made again.
  if (!Files::IsDirectory(dir)) Files::CreateDirectories(dir);
  return dir;
}

void Paths::SetPersistentDataPath(const std::string& dir) {
  State().dataDir = dir.empty() ? "" : TrimSlashes(dir);
}

std::string Paths::InstalledDataPath() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) return "";
  // readlink does not terminate its result; the size passed above leaves room for this byte.
  exe[n] = 0;
  // Two steps up from the program: "/usr/bin/app" gives "/usr/bin", then "/usr", so the folder
  // looked for is "/usr/share/app".
  const std::string prefix = Parent(Parent(exe));
  const std::string dir = Join(Join(prefix, "share"), State().applicationName);
  return Files::IsDirectory(dir) ? dir : "";
#else
  return "";
#endif
}

// An installed program reads the content installed with it; a program in its
// build folder the source tree's.
std::string Paths::DefaultResourcesPath() {
  const std::string installed = InstalledDataPath();
  if (!installed.empty() && Files::IsDirectory(Join(installed, "content")))
    return Join(installed, "content");
  return ENGINE_DEFAULT_RESOURCES_DIR;
}

std::string Paths::ResourcesPath() {
  return State().resourcesDir.empty() ? DefaultResourcesPath() : State().resourcesDir;
}

void Paths::SetResourcesPath(const std::string& dir) {
  State().resourcesDir = dir.empty() ? "" : TrimSlashes(dir);
}

std::string Paths::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  bool aSlash = a.back() == '/';
  bool bSlash = b.front() == '/';
  // Drops one of the two separators: "a/" and "/b" give "a/b".
  if (aSlash && bSlash) return a + b.substr(1);
  if (aSlash || bSlash) return a + b;
  return a + "/" + b;
}

std::string Paths::FileName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Paths::Stem(const std::string& path) {
  std::string name = FileName(path);
  auto dot = name.find_last_of('.');
  // A leading dot is part of the name, not the start of an extension: ".config" stays whole, while
  // "a.tar.gz" gives "a.tar".
  return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

std::string Paths::Parent(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // The parent of "/x" is the root; the substr below would give an empty text.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace engine
