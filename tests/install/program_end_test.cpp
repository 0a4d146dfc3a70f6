// The program started with too little memory: whatever the limit, it ends
// with one line naming the failure and status 1, never with an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ending {
  bool ran_on = false;  // still running after a while: started well
  int status = -1, signal = 0;
  std::string err;
};

// Runs keltar under an address-space limit of `kib` KiB on SDL's
// off-screen driver and ends it if it is still running after 0.3 s.
Ending RunWithMemory(long kib, const fs::path& dir) {
  char err_name[] = "/tmp/keltar_end_err_XXXXXX";
  const int err_fd = ::mkstemp(err_name);
  ::unlink(err_name);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err_fd, 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const rlimit limit{rlim_t(kib) * 1024, rlim_t(kib) * 1024};
    ::setrlimit(RLIMIT_AS, &limit);
    ::execl(KELTAR_BIN, KELTAR_BIN, "--dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(126);
  }
  Ending e;
  int wstatus = 0;
  for (int waited = 0; waited < 30; ++waited) {
    if (::waitpid(pid, &wstatus, WNOHANG) == pid) break;
    ::usleep(10'000);
    if (waited == 29) {
      e.ran_on = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
    }
  }
  if (!e.ran_on) {
    e.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    e.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  }
  char buf[4096];
  const ssize_t n = ::pread(err_fd, buf, sizeof buf, 0);
  if (n > 0) e.err.assign(buf, std::size_t(n));
  ::close(err_fd);
  return e;
}

TEST(ProgramEnd, TooLittleMemoryEndsWithOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than it limits";
#endif
  const fs::path dir = fs::temp_directory_path() / ("keltar_end_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& f : fs::directory_iterator(fs::path(KELTAR_SOURCE) / "data"))
    if (f.path().extension() == ".PQ") fs::copy_file(f.path(), dir / f.path().filename());

  // From a limit where not even the libraries load up to the first one
  // under which the program starts well: every limit between meets a
  // failure somewhere on the way. Below the first limit at which the
  // program itself speaks, the dynamic loader may also fail in its own way
  // (a message, or a crash while it sets up threads' storage); from there on
  // every ending is the program's: status 1 and one line.
  struct Tried {
    long kib;
    Ending e;
  };
  std::vector<Tried> tried;
  for (long kib = 16'000; kib < 200'000; kib += 100) {
    tried.push_back({kib, RunWithMemory(kib, dir)});
    if (tried.back().e.ran_on) break;
  }
  std::size_t first = 0;
  while (first < tried.size() && tried[first].e.err.rfind("keltar: ", 0) != 0 &&
         !tried[first].e.ran_on)
    ++first;
  ASSERT_LT(first, tried.size()) << "the program never started";
  int out_of_memory = 0;
  for (std::size_t i = first; i < tried.size() && !tried[i].e.ran_on; ++i) {
    const Ending& e = tried[i].e;
    SCOPED_TRACE(std::to_string(tried[i].kib) + " KiB: " + e.err);
    ASSERT_EQ(e.signal, 0) << "ended by signal " << e.signal;
    ASSERT_EQ(e.status, 1);
    ASSERT_EQ(e.err.rfind("keltar: ", 0), 0u);
    ASSERT_EQ(e.err.find('\n'), e.err.size() - 1) << "one line";
    if (e.err == "keltar: out of memory\n") ++out_of_memory;
  }
  fs::remove_all(dir);
  EXPECT_GT(out_of_memory, 0) << "no limit ran out of memory in the program itself";
}

}  // namespace
