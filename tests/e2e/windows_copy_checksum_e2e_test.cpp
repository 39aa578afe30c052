// A Windows copy's header checksum is that of its own bytes: the tool computes it as the
// linker computed the viewer's, and a copy, its stored source included, carries its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/file_bytes.h"
#include "tools/embed/pe_checksum.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

uint32_t StoredChecksum(const std::string& file, std::size_t field) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(file[field + i]);
  return value;
}

TEST(WindowsCopyChecksum, IsTheLinkersForTheViewerAndTheCopysOwnForACopy) {
  const std::string viewer = ReadFile(NOLVEX_BUILD_DIR "/nolvex-windows-x86_64.exe");
  const std::optional<std::size_t> field = tools::PeChecksumOffset(viewer);
  ASSERT_TRUE(field);
  ASSERT_NE(StoredChecksum(viewer, *field), 0u) << "the linker wrote no checksum";
  EXPECT_EQ(tools::PeChecksum(viewer, *field), StoredChecksum(viewer, *field));

  char pattern[] = "/tmp/nolvex-checksum-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "note.nvx") << "#title: A note\nIts own checksum.\n";
  const std::string copy = (dir / "note.exe").string();
  const CapturedRun made = RunCaptured(
      {NOLVEX_EMBED_BINARY, "--target", "windows-x86_64", (dir / "note.nvx").string(), "-o", copy});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string bytes = ReadFile(copy);
  EXPECT_EQ(tools::PeChecksum(bytes, *field), StoredChecksum(bytes, *field));
  EXPECT_NE(StoredChecksum(bytes, *field), StoredChecksum(viewer, *field));
  fs::remove_all(dir);

  // Not a Windows program: no field.
  EXPECT_FALSE(tools::PeChecksumOffset(ReadFile(NOLVEX_BINARY)));
  EXPECT_FALSE(tools::PeChecksumOffset("MZ"));
}

}  // namespace
}  // namespace e2e
