#pragma once
// Runs independent jobs side by side, each in a process of its own: a fresh
// copy of this program's state taken just before the job starts, so no job
// sees what another one left behind and the result of a job does not depend
// on which process ran it or in which order the jobs finished. A job's result
// is the text it returns. Where the platform cannot start processes (the
// browser) the jobs run one after another in this process.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessPool {
 public:
  struct Result {
    bool ok = false;   // the job returned; false when it threw or its process died
    std::string text;  // what it returned, or what went wrong
  };
  using Job = std::function<std::string(int index)>;
  // Called in this process after each finished job, with the number finished so far.
  using Progress = std::function<void(int finished, int total)>;

  // Runs job(0) … job(count − 1), at most `processes` at a time (at least one),
  // and returns their results in job order.
  static std::vector<Result> Run(int count, int processes, const Job& job,
                                 const Progress& progress = nullptr);
  // The processors this machine offers (at least 1).
  static int Cores();
};

}  // namespace engine
