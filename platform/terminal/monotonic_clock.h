// Milliseconds on the monotonic clock, immune to changes of the wall clock: the terminal
// machine's deadlines (the lone Esc, the spooler probe) in whole milliseconds, and, with
// their fraction, the times the pseudo-terminal harness of the tests and benchmarks measures.
#pragma once

#include <time.h>

namespace terminal {

inline double PreciseNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

}  // namespace terminal
