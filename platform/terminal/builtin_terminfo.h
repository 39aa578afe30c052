// Descriptions of the commonest terminals, compiled from the build machine's terminfo into
// the program (builtin_terminfo.cmake), for a machine whose database lacks the reader's
// TERM: a minimal system, a container, a chroot. Each is in the form terminfo itself takes
// from the environment ("hex:" and the compiled entry's bytes), so that it is read by the
// same library code as the system's own entries.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace terminal {

struct BuiltInTerminfo {
  const char* names;        // the entry's names, '|' between them ("vt220|vt200")
  const char* description;  // "hex:" and the compiled entry
};

extern const BuiltInTerminfo kBuiltInTerminfo[];
extern const std::size_t kBuiltInTerminfoCount;

// The built-in description of the terminal type, if one of its names is `term`.
std::optional<std::string_view> BuiltInDescription(std::string_view term);

// A built-in terminal type that would do for `term`, a type neither the system nor the
// program knows: one of its family ("tmux-direct" gets tmux-256color), else xterm-256color,
// which nearly every terminal window understands.
std::string_view SuggestedTerm(std::string_view term);

}  // namespace terminal
