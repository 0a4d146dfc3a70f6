#pragma once
// Runs part of a test in a forked child process: for a case that needs a
// process of its own (another user, its own mounts, a file-size limit) or that
// may end it (a kill, a hang). The child sends a report back through a pipe;
// its standard error is kept apart.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// A child that runs while the test goes on, for cases of two programs at
// once. The child may stop at a gate (Gate::Reached) until the test lets it
// go on (Release), so that the test can order what the two do.
class Child {
 public:
  class Gate {
   public:
    // Tells the test that the child is here and waits until it is released.
    void Reached() const {
      const char c = 'r';
      if (::write(ready_, &c, 1) != 1) return;
      char go = 0;
      while (::read(go_, &go, 1) < 0 && errno == EINTR) {
      }
    }

   private:
    friend class Child;
    int ready_ = -1, go_ = -1;
  };

  // Starts `body` in a child; its result is the child's exit status and what
  // it puts into `report` is sent back. A child still running after
  // `timeout_seconds` is ended by SIGALRM.
  explicit Child(const std::function<int(std::string& report, const Gate& gate)>& body,
                 unsigned timeout_seconds = 60) {
    int report_pipe[2], ready_pipe[2], go_pipe[2];
    if (::pipe(report_pipe) != 0 || ::pipe(ready_pipe) != 0 || ::pipe(go_pipe) != 0) return;
    char err_name[] = "/tmp/keltar_child_err_XXXXXX";
    err_fd_ = ::mkstemp(err_name);
    if (err_fd_ < 0) return;
    ::unlink(err_name);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report_pipe[0]);
      ::close(ready_pipe[0]);
      ::close(go_pipe[1]);
      ::dup2(err_fd_, 2);
      ::alarm(timeout_seconds);
      Gate gate;
      gate.ready_ = ready_pipe[1];
      gate.go_ = go_pipe[0];
      std::string report;
      const int status = body(report, gate);
      std::fflush(stderr);
      for (std::size_t done = 0; done < report.size();) {
        const ssize_t w = ::write(report_pipe[1], report.data() + done, report.size() - done);
        if (w <= 0) break;
        done += std::size_t(w);
      }
      ::_exit(status);
    }
    ::close(report_pipe[1]);
    ::close(ready_pipe[1]);
    ::close(go_pipe[0]);
    report_ = report_pipe[0];
    ready_ = ready_pipe[0];
    go_ = go_pipe[1];
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Wait(); }

  // Waits until the child is at its gate; false when it ended first.
  bool AwaitGate() {
    char c = 0;
    ssize_t r;
    while ((r = ::read(ready_, &c, 1)) < 0 && errno == EINTR) {
    }
    return r == 1;
  }
  void Release() {
    const char c = 'g';
    if (::write(go_, &c, 1) != 1) return;
  }

  // Waits for the child to end (once; later calls give the same run).
  const ChildRun& Wait() {
    if (pid_ <= 0 || waited_) return run_;
    waited_ = true;
    ::close(go_);
    run_.report = ReadAllFrom(report_);
    ::close(report_);
    ::close(ready_);
    int wstatus = 0;
    while (::waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run_.exited = WIFEXITED(wstatus);
    run_.status = run_.exited ? WEXITSTATUS(wstatus) : -1;
    run_.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    ::lseek(err_fd_, 0, SEEK_SET);
    run_.err = ReadAllFrom(err_fd_);
    ::close(err_fd_);
    return run_;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1, ready_ = -1, go_ = -1, err_fd_ = -1;
  bool waited_ = false;
  ChildRun run_;
};

// Runs `body` in a child and waits for it to end.
inline ChildRun RunInChild(const std::function<int(std::string& report)>& body,
                           unsigned timeout_seconds = 60) {
  Child child([&](std::string& report, const Child::Gate&) { return body(report); },
              timeout_seconds);
  return child.Wait();
}

}  // namespace keltar::testing
