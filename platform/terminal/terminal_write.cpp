// A short write goes on with the rest; a terminal that takes nothing for now (EAGAIN) is
// waited for in poll(), never in a loop that spins.
#include "platform/terminal/terminal_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {

void WriteToTerminal(std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd writable{STDOUT_FILENO, POLLOUT, 0};
      poll(&writable, 1, -1);
    } else if (n < 0 && errno != EINTR) {
      break;  // the terminal is gone: the reader's side finds out
    }
  }
  bytes.clear();
}

}  // namespace terminal
