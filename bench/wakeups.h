#pragma once
// How often the program went to sleep and was woken: voluntary context
// switches of the whole process (every thread, those that ended included)
// and of the thread that asks (the main thread, where the game runs). What
// the others did is the difference: in keltar the speaker's audio thread.
#include <sys/resource.h>

namespace keltar::bench {

struct Wakeups {
  long process = 0;
  long thread = 0;
};

inline Wakeups CountWakeups() {
  rusage self{}, thread{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_THREAD, &thread);
  return {self.ru_nvcsw, thread.ru_nvcsw};
}

}  // namespace keltar::bench
