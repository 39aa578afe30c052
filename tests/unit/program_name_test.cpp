// The name a program speaks as: the last part of the path it was started by.
#include "platform/program_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramName, TheLastPartOfThePathAsItMayBePrinted) {
  const struct {
    const char* argv0;
    const char* name;
  } cases[] = {
      {"/usr/local/bin/apt-readme", "apt-readme"},
      {"./apt-readme", "apt-readme"},
      {"apt-readme", "apt-readme"},
      {"C:\\Docs\\README.EXE", "README"},
      {"guide.exe", "guide"},
      {".exe", ".exe"},  // nothing would be left
      {"a\x1b[2Jb", "a?[2Jb"},
      {"caf\xc3\xa9", "caf??"},
      {"folder/", "nolvex"},
      {"", "nolvex"},
      {nullptr, "nolvex"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(platform::ProgramName(test.argv0), test.name)
        << (test.argv0 != nullptr ? test.argv0 : "(none)");
  }
}

}  // namespace
