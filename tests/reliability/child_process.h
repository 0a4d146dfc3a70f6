#pragma once
// Runs part of a test in a forked child process: for a case that needs a
// process of its own (another user, its own mounts, a file-size limit) or that
// may end it (a kill, a hang). The child sends a report back through a pipe;
// its standard error is kept apart.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace keltar::testing {

struct ChildRun {
  bool exited = false;
  int status = -1;  // the exit status when it exited
  int signal = 0;   // the signal that ended it otherwise
  std::string report;
  std::string err;  // what it wrote to standard error
};

// The exit status a child gives when its case cannot run here; its report
// says why.
inline constexpr int kChildSkipped = 77;

inline std::string ReadAllFrom(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return out;
    out.append(buf, std::size_t(r));
  }
}

// Runs `body` in a child; its result is the child's exit status and what it
// puts into `report` is sent back. A child still running after
// `timeout_seconds` is ended by SIGALRM.
inline ChildRun RunInChild(const std::function<int(std::string& report)>& body,
                           unsigned timeout_seconds = 60) {
  ChildRun run;
  int report_pipe[2];
  if (::pipe(report_pipe) != 0) return run;
  char err_name[] = "/tmp/keltar_child_err_XXXXXX";
  const int err_fd = ::mkstemp(err_name);
  if (err_fd < 0) return run;
  ::unlink(err_name);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report_pipe[0]);
    ::dup2(err_fd, 2);
    ::alarm(timeout_seconds);
    std::string report;
    const int status = body(report);
    std::fflush(stderr);
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t w = ::write(report_pipe[1], report.data() + done, report.size() - done);
      if (w <= 0) break;
      done += std::size_t(w);
    }
    ::_exit(status);
  }
  ::close(report_pipe[1]);
  run.report = ReadAllFrom(report_pipe[0]);
  ::close(report_pipe[0]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(wstatus);
  run.status = run.exited ? WEXITSTATUS(wstatus) : -1;
  run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  ::lseek(err_fd, 0, SEEK_SET);
  run.err = ReadAllFrom(err_fd);
  ::close(err_fd);
  return run;
}

}  // namespace keltar::testing
