#pragma once
// One of the console's own files (a value record or the marker) as the
// console finds it: not there, its text, or damaged. A damaged file is set
// aside for a person to look at, never written over: the console reads it as
// missing, and nothing takes its place until the tester saves.
#include <string>

namespace KIVExtensions::ConfigGUI {

class ConsoleFile {
 public:
  enum class State { Missing, Text, Damaged };

  State state = State::Missing;
  std::string text;     // State::Text: the whole file
  std::string problem;  // State::Damaged: what is wrong, for the warning

  // Never throws. Read through the platform's bounded, non-blocking read:
  // anything at the path that is not a regular file (a folder, a pipe, a link
  // that loops), is too large or cannot be read is damaged; an empty file
  // too, since the console never writes one.
  static ConsoleFile Read(const std::string& path);
  // Moves the damaged file aside ("<path>.corrupt", ".corrupt.2", ...) and
  // logs a warning naming it, what is wrong and `consequence`. Never throws:
  // a file that cannot be moved is named as left where it is.
  static void SetAside(const std::string& path, const std::string& problem,
                       const std::string& consequence);
  // Whether a copy of this file was set aside, in this run or an earlier one.
  static bool WasSetAside(const std::string& path);
};

}  // namespace KIVExtensions::ConfigGUI
