/*
 * Forks a child for each job and reads its result back through a pipe. The parent's loop starts
 * children up to the limit, polls their pipes, collects the bytes and, at end of file, lets Finish
 * reap the child and decode them. The message is one status byte, '1' or '0', followed by the
 * text. Under Emscripten the jobs run in a plain loop. A job that throws or cannot start becomes a
 * result with ok false, and the others go on.
 */
#include "platform/core/ProcessPool.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

#if !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace engine {

namespace {

// Exceptions end here, so a forked child cannot unwind into the parent's code it was copied from.
ProcessPool::Result RunHere(const ProcessPool::Job& job, int index) {
  try {
    return {true, job(index)};
  } catch (const std::exception& e) {
    return {false, std::string("the job threw: ") + e.what()};
  } catch (...) {
    return {false, "the job threw"};
  }
}

}  // namespace

// hardware_concurrency may return 0 when the number is unknown.
int ProcessPool::Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

#if defined(__EMSCRIPTEN__)

std::vector<ProcessPool::Result> ProcessPool::Run(int count, int, const Job& job,
                                                  const Progress& progress) {
  std::vector<Result> results;
  for (int i = 0; i < count; ++i) {
    results.push_back(RunHere(job, i));
    if (progress) progress(i + 1, count);
  }
  return results;
}

#else

namespace {

struct Running {
  pid_t pid = -1;
  int fd = -1;
  int index = -1;
  std::string text;
};

// The child's side: run the job, send a status byte and its text, and leave
// without running this program's exit handlers (they belong to the parent).
[[noreturn]] void ServeJob(const ProcessPool::Job& job, int index, int fd) {
  const ProcessPool::Result r = RunHere(job, index);
  // A job that returns an empty text still sends "1", which Finish can tell from a child that
  // ended silently.
  std::string message = (r.ok ? "1" : "0") + r.text;
  const char* data = message.data();
  size_t left = message.size();
  while (left > 0) {
    // write may take only part of a long message; the rest goes in further rounds.
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
  std::fflush(nullptr);
  ::_exit(r.ok ? 0 : 1);
}

ProcessPool::Result Finish(Running& run) {
  ::close(run.fd);
  int status = 0;
  while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessPool::Result r;
  // A signal outranks any received text, which may be cut short.
  if (WIFSIGNALED(status)) {
    r.text = std::string("the job's process died of signal ") + std::to_string(WTERMSIG(status)) +
             " (" + ::strsignal(WTERMSIG(status)) + ")";
  } else if (run.text.empty()) {
    r.text = "the job's process ended without a result (exit status " +
             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
  } else {
    r.ok = run.text[0] == '1';
    r.text = run.text.substr(1);
  }
  return r;
}

}  // namespace

std::vector<ProcessPool::Result> ProcessPool::Run(int count, int processes, const Job& job,
                                                  const Progress& progress) {
  // Sized up front, so each result goes to its job's index whatever the order of finishing.
  std::vector<Result> results(static_cast<size_t>(std::max(count, 0)));
  const int width = std::max(processes, 1);
  std::vector<Running> running;
  int next = 0, finished = 0;
  while (finished < count) {
    while (next < count && static_cast<int>(running.size()) < width) {
      int fds[2];
      // A job that cannot start counts as finished, or the outer loop would wait for it for ever.
      if (::pipe(fds) != 0) {
        results[static_cast<size_t>(next)] = {false,
                                              std::string("no pipe: ") + std::strerror(errno)};
        ++next;
        ++finished;
        if (progress) progress(finished, count);
        continue;
      }
      // Whatever is buffered would be written twice, once by each process.
      std::cout.flush();
      std::cerr.flush();
      std::fflush(nullptr);
      // The parent closes its write end right after the fork, so later children do not inherit it
      // and end of file arrives once this child is done.
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Running& r : running) ::close(r.fd);
        ServeJob(job, next, fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        results[static_cast<size_t>(next)] = {false,
                                              std::string("no process: ") + std::strerror(errno)};
        ++next;
        ++finished;
        if (progress) progress(finished, count);
        continue;
      }
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    // No child is left to wait for; poll with no descriptors and no timeout would not return.
    if (running.empty()) continue;

    std::vector<pollfd> polls;
    for (const Running& r : running) polls.push_back({r.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Backwards, so that erasing entry i leaves the indexes still to visit matched with polls.
    for (size_t i = polls.size(); i-- > 0;) {
      // A child that ends without writing may show up as a hang-up alone.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Running& r = running[i];
      char buffer[4096];
      const ssize_t n = ::read(r.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        r.text.append(buffer, static_cast<size_t>(n));
        continue;
      }
      results[static_cast<size_t>(r.index)] = Finish(r);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      ++finished;
      if (progress) progress(finished, count);
    }
  }
  return results;
}

#endif

}  // namespace engine
