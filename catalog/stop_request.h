// A request to end the program, made by a signal (Ctrl+C, SIGTERM, SIGHUP,
// SIGQUIT) at any moment. Waits that must end at once (for a key, for a
// printer that takes no more, for a print command) watch WakeFd() besides
// what they wait for, so that the request cannot slip in between a test and
// the wait.
#pragma once

#include <atomic>

namespace catalog {

class StopRequest {
 public:
  StopRequest();
  ~StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  // Safe to call from a signal handler. The first request's number is kept.
  void Request(int signal_number);
  bool Requested() const { return signal_.load() != 0; }
  int Signal() const { return signal_.load(); }
  // Becomes readable with the first request and stays so.
  int WakeFd() const { return pipe_[0]; }

 private:
  static_assert(std::atomic<int>::is_always_lock_free);
  std::atomic<int> signal_{0};
  int pipe_[2] = {-1, -1};
};

// From now on SIGINT, SIGTERM, SIGHUP and SIGQUIT make a request on `stop`
// instead of ending the program, and interrupt the system call they arrive
// in. SIGPIPE is ignored: a print command that goes away gives a write error.
void RouteStopSignals(StopRequest& stop);

// Ends the program by the signal that made the request, as if it had not
// been caught.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace catalog
