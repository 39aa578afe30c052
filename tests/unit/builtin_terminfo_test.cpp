// The built-in terminal descriptions: every type the build had is there under each of its
// names, in the form terminfo takes, and the suggestion for an unknown type is built in.
#include "platform/terminal/builtin_terminfo.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

TEST(BuiltInTerminfo, FindsEachTypeByAnyOfItsNames) {
  for (const char* term : {"xterm-256color", "xterm", "xterm-debian", "screen", "screen-256color",
                           "tmux", "tmux-256color", "linux", "vt100", "vt100-am", "vt220", "vt200",
                           "rxvt-unicode", "alacritty", "kitty", "xterm-kitty", "foot"}) {
    const auto description = BuiltInDescription(term);
    ASSERT_TRUE(description) << term;
    EXPECT_EQ(description->substr(0, 4), "hex:") << term;
    // The compiled entry begins with one of terminfo's two magic numbers, little-endian.
    const std::string magic(description->substr(4, 4));
    EXPECT_TRUE(magic == "1a01" || magic == "1e02") << term << ": " << magic;
  }
  for (const char* term : {"", "xterm-25", "vt", "xterm with 256 colors", "DEC VT220", "dumb"})
    EXPECT_FALSE(BuiltInDescription(term)) << term;
}

TEST(BuiltInTerminfo, SuggestsATypeOfTheSameFamilyElseXterm) {
  const struct {
    const char* term;
    const char* suggested;
  } cases[] = {
      {"screen.xterm-256color", "screen-256color"},
      {"tmux-direct", "tmux-256color"},
      {"rxvt-unicode-256color", "rxvt-unicode"},
      {"linux-16color", "linux"},
      {"vt102", "vt100"},
      {"vt320", "vt220"},
      {"alacritty-direct", "alacritty"},
      {"foot-direct", "foot"},
      {"xterm-ghostty", "xterm-256color"},
      {"wezterm", "xterm-256color"},
      {"", "xterm-256color"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SuggestedTerm(c.term), c.suggested) << c.term;
    EXPECT_TRUE(BuiltInDescription(SuggestedTerm(c.term))) << c.term;
  }
}

}  // namespace
}  // namespace terminal
