#include "devconsole/ConsoleFile.h"

#include <cerrno>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace KIVExtensions::ConfigGUI {

ConsoleFile ConsoleFile::Read(const std::string& path) {
  ConsoleFile file;
  // The platform's bounded read opens only a regular file, without waiting
  // for a pipe; a folder, a pipe, a huge file or a loop in its place is damage.
  try {
    file.text = engine::Files::ReadAllText(path);
  } catch (const engine::FileError& e) {
    file.state = e.Code() == ENOENT ? State::Missing : State::Damaged;
    file.problem = e.what();
    return file;
  }
  file.state = file.text.empty() ? State::Damaged : State::Text;
  if (file.text.empty()) file.problem = "it is empty";
  return file;
}

void ConsoleFile::SetAside(const std::string& path, const std::string& problem,
                           const std::string& consequence) {
  std::string where;
  try {
    where = "moved aside to " + engine::Files::MoveAside(path);
  } catch (const engine::FileError& e) {
    where = std::string("left where it is (") + e.what() + ")";
  }
  engine::Log::Warning(path + ": " + problem + "; " + where + "; " + consequence);
}

bool ConsoleFile::WasSetAside(const std::string& path) {
  // Listed rather than looked up: a link that loops, set aside, is found too.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string aside = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".corrupt";
  try {
    for (const std::string& name : engine::Files::List(folder))
      if (name == aside || name.rfind(aside + ".", 0) == 0) return true;
  } catch (const engine::FileError&) {
  }
  return false;
}

}  // namespace KIVExtensions::ConfigGUI
