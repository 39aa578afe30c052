// The ESCDELAY setting.
#include "platform/terminal/esc_wait.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/terminal/key_decoder.h"

namespace terminal {

// Reads the wait with strtol, so leading spaces pass but trailing ones give the default.
long EscWaitFromSetting(const char* setting) {
  if (setting == nullptr) return kDefaultEscWaitMs;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it.
  errno = 0;
  const long value = std::strtol(setting, &end, 0);
  if (end == setting || *end != '\0' || errno != 0 || value < 0 || value > INT_MAX)
    return kDefaultEscWaitMs;
  return value;
}

}  // namespace terminal
