/*
 * Turns a stop signal into a stored number and a byte in a pipe, so that a test and a wait on a
 * descriptor both see it. The handler reaches the request through g_stop, which RouteStopSignals
 * sets and the destructor clears.
 */
#include "stop_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace catalog {

namespace {

StopRequest* g_stop = nullptr;

extern "C" void OnStopSignal(int signal_number) {
  if (g_stop != nullptr) g_stop->Request(signal_number);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

StopRequest::StopRequest() {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
}

StopRequest::~StopRequest() {
  if (g_stop == this) g_stop = nullptr;
  close(pipe_[0]);
  close(pipe_[1]);
}

void StopRequest::Request(int signal_number) {
  int none = 0;
  // Only the swap from 0 succeeds, so a later signal neither replaces the number nor writes a
  // second byte.
  if (signal_.compare_exchange_strong(none, signal_number)) {
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(pipe_[1], &wake, 1);
  }
}

void RouteStopSignals(StopRequest& stop) {
  g_stop = &stop;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait a signal arrives in ends
  for (int signal_number : kStopSignals) sigaction(signal_number, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void EndBySignal(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  // A signal still blocked here would stay pending at the raise instead of ending the process.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal_number);
  std::_Exit(128 + signal_number);
}

}  // namespace catalog
