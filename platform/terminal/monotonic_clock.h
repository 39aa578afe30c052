// Milliseconds on the monotonic clock, for the terminal machine's deadlines (the lone Esc,
// the spooler probe): immune to changes of the wall clock.
#pragma once

#include <time.h>

namespace terminal {

inline long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

}  // namespace terminal
