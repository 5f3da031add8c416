#pragma once
// The game's program run as a player or a tool would start it: the arguments
// after the binary, stdout and stderr caught in files of a scratch folder.
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace testsupport {

struct ProgramOutcome {
  int status = -1;  // the exit code, -1 when the program did not exit by itself
  std::string out, err;
};

// Runs TAPFORT_BINARY with `args` (a shell word list), its output in
// `out` and `err` of the scratch folder, which a later run overwrites.
inline ProgramOutcome RunProgram(const ScratchDir& scratch, const std::string& args) {
  const std::string command = std::string(TAPFORT_BINARY) + " " + args + " > " +
                              scratch.File("out") + " 2> " + scratch.File("err");
  const int raw = std::system(command.c_str());
  ProgramOutcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = scratch.Read("out");
  o.err = scratch.Read("err");
  return o;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
