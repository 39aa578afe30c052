// nolvex-embed run as a child process the way a shell would run it, with the standard
// streams captured, and the scratch folder the tool's tests work in.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/file_bytes.h"

namespace e2e {

struct ToolRun {
  int exit_code = -1;  // 128 + the signal when killed; -1 when it had to be stopped
  std::string out, err;
  long max_rss_kb = 0;
};

// What the child gets besides its arguments.
struct RunSettings {
  std::optional<std::string> input;  // fed through a pipe as the standard input
  std::optional<mode_t> umask;
  std::optional<long> file_size_limit;  // bytes, as ulimit -f sets it
  bool append_output = false;           // the standard output and error are opened as >> opens them
  std::optional<uid_t> user{};          // run as this user and its own group (needs root)
  std::string tool = NOLVEX_EMBED_BINARY;  // the nolvex-embed to run
};

class EmbedE2e : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs the tool; one that is still running after a generous deadline is stopped.
  ToolRun Embed(const std::vector<std::string>& arguments, const RunSettings& settings = {}) const;

  // Makes a copy of the built viewer; fails the test when the tool refuses.
  void MakeCopy(const std::string& source, const std::string& output,
                std::vector<std::string> options = {},
                const std::string& program = NOLVEX_BINARY) const;

  // The names in the folder (the scratch folder itself by default), hidden ones left out.
  std::vector<std::string> FilesInDir(const std::string& folder = {}) const;

  std::string dir_;
};

}  // namespace e2e
