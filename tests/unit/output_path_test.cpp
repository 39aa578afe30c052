// The existence test asked before a file is emptied: whatever a name would replace counts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/printer_connection.h"

namespace {

// Makes a plain file, an unreadable one and a link to nothing in a fresh temporary folder, and
// checks that PathNamesAFile counts these but neither a missing name nor the folder.
TEST(PathNamesAFile, WhatCreatingThePathWouldReplace) {
  char folder[] = "/tmp/nvoXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string base(folder);
  const std::string plain = base + "/plain", write_only = base + "/write-only";
  const std::string dangling = base + "/dangling", missing = base + "/missing";
  close(open(plain.c_str(), O_WRONLY | O_CREAT, 0644));
  // Mode 0200 gives no read permission, so a check that opened the file for reading would miss it
  // for an ordinary user.
  close(open(write_only.c_str(), O_WRONLY | O_CREAT, 0200));
  ASSERT_EQ(symlink((base + "/nowhere").c_str(), dangling.c_str()), 0);

  EXPECT_TRUE(terminal::PathNamesAFile(plain));
  EXPECT_TRUE(terminal::PathNamesAFile(write_only));
  EXPECT_TRUE(terminal::PathNamesAFile(dangling));
  EXPECT_FALSE(terminal::PathNamesAFile(missing));
  EXPECT_FALSE(terminal::PathNamesAFile(base));  // a directory

  // The names go first, since rmdir removes only an empty folder.
  for (const std::string& path : {plain, write_only, dangling}) unlink(path.c_str());
  rmdir(folder);
}

}  // namespace
