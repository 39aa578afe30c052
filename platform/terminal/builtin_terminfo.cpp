// Lookups in the built-in table. The suggestions go by the type's name only: the family a
// name begins with, for the types that are told apart by a suffix (-256color, -direct, -s).
#include "platform/terminal/builtin_terminfo.h"

#include <array>
#include <utility>

namespace terminal {
namespace {

bool HasName(std::string_view names, std::string_view term) {
  while (!names.empty()) {
    const std::size_t bar = names.find('|');
    if (names.substr(0, bar) == term) return true;
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return false;
}

// Families by the start of the name, most particular first, each with its built-in type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kFamilies = {{
    {"screen", "screen-256color"},
    {"tmux", "tmux-256color"},
    {"rxvt", "rxvt-unicode"},
    {"linux", "linux"},
    {"vt1", "vt100"},
    {"vt", "vt220"},
    {"alacritty", "alacritty"},
    {"foot", "foot"},
}};

constexpr std::string_view kAnyWindow = "xterm-256color";

}  // namespace

std::optional<std::string_view> BuiltInDescription(std::string_view term) {
  if (term.empty()) return std::nullopt;
  for (std::size_t i = 0; i < kBuiltInTerminfoCount; ++i) {
    if (HasName(kBuiltInTerminfo[i].names, term)) return kBuiltInTerminfo[i].description;
  }
  return std::nullopt;
}

std::string_view SuggestedTerm(std::string_view term) {
  for (const auto& [start, type] : kFamilies) {
    if (term.substr(0, start.size()) == start && BuiltInDescription(type)) return type;
  }
  return kAnyWindow;
}

}  // namespace terminal
