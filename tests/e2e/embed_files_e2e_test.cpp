// What nolvex-embed does to the files it is given: outputs that are links, devices or FIFOs,
// the permission bits of new and replaced outputs, inputs that are not regular files, and a
// file-size limit. Nothing here may ever replace a device node or a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/embed_run.h"

namespace e2e {
namespace {

const std::string kSource = "#title: Files\nA document.\n";

class EmbedFiles : public EmbedE2e {
 protected:
  void SetUp() override {
    EmbedE2e::SetUp();
    WriteFile(Path("doc.nvx"), kSource);
    MakeCopy(Path("doc.nvx"), Path("copy"));
  }
  ToolRun Extract(const std::string& output) const {
    return Embed({"--extract", Path("copy"), "-o", output});
  }
  ToolRun Copy(const std::string& output) const {
    return Embed({"--program", NOLVEX_BINARY, Path("doc.nvx"), "-o", output});
  }
  // Settings that run the tool as a user without root's right to write any file: nobody
  // (with the tool and the viewer copied into the scratch folder, as the build's own folder
  // may be closed to other users) when the tests run as root, else the user they run as.
  // viewer names the viewer that user can run. Empty where nobody cannot run the tool at all
  // (a folder on the way to it or to the system's libraries is closed to other users, as the
  // root folder of some chroots is).
  std::optional<RunSettings> WithoutRoot(std::string& viewer) const {
    RunSettings settings;
    viewer = NOLVEX_BINARY;
    if (::geteuid() != 0) return settings;
    settings.user = kNobody;
    EXPECT_EQ(::chmod(Path("").c_str(), 0755), 0);
    settings.tool = Path("nolvex-embed");
    viewer = Path("nolvex");
    for (const auto& [from, to] : {std::pair{std::string(NOLVEX_EMBED_BINARY), settings.tool},
                                   std::pair{std::string(NOLVEX_BINARY), viewer}}) {
      EXPECT_TRUE(WriteFile(to, ReadFile(from), 0755)) << to;
    }
    if (Embed({"--version"}, settings).exit_code != 0) return std::nullopt;
    return settings;
  }
  static constexpr uid_t kNobody = 65534;
  mode_t ModeOf(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::lstat(Path(name).c_str(), &info), 0) << name;
    return info.st_mode;
  }
};

TEST_F(EmbedFiles, ALinkToADeviceIsWrittenThroughByExtractAndRefusedForACopy) {
  ASSERT_EQ(::symlink("/dev/null", Path("null").c_str()), 0);
  const ToolRun extract = Extract(Path("null"));
  EXPECT_EQ(extract.exit_code, 0) << extract.err;
  const ToolRun copy = Copy(Path("null"));
  EXPECT_EQ(copy.exit_code, 1);
  EXPECT_NE(copy.err.find("it is a character device; the output must be a regular file"),
            std::string::npos)
      << copy.err;
  EXPECT_TRUE(S_ISLNK(ModeOf("null")));
  struct stat device {};
  ASSERT_EQ(::stat("/dev/null", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"copy", "doc.nvx", "null"}));
}

TEST_F(EmbedFiles, AFifoTakesTheExtractedDocumentAndIsKept) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // A reader is there first, so the tool's open does not wait; the document fits the pipe.
  const int reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ToolRun extract = Extract(Path("fifo"));
  EXPECT_EQ(extract.exit_code, 0) << extract.err;
  char buffer[256];
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), kSource);
  EXPECT_TRUE(S_ISFIFO(ModeOf("fifo")));
  const ToolRun copy = Copy(Path("fifo"));
  EXPECT_EQ(copy.exit_code, 1);
  EXPECT_NE(copy.err.find("it is a FIFO"), std::string::npos) << copy.err;
  EXPECT_TRUE(S_ISFIFO(ModeOf("fifo")));
}

TEST_F(EmbedFiles, DevStdoutIsTheStandardOutputEvenWhenItIsAFile) {
  WriteFile(Path(".out"), "kept\n");
  RunSettings appending;
  appending.append_output = true;
  const ToolRun run = Embed({"--extract", Path("copy"), "-o", "/dev/stdout"}, appending);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "kept\n" + kSource);
  // The standard error the same way: a log it is appended to keeps what it held.
  WriteFile(Path(".err"), "logged\n");
  const ToolRun to_errors = Embed({"--extract", Path("copy"), "-o", "/dev/stderr"}, appending);
  ASSERT_EQ(to_errors.exit_code, 0);
  EXPECT_EQ(to_errors.err, "logged\n" + kSource);
  // A copy would replace the file the stream goes to: it is refused, and the file kept.
  for (const char* stream : {"/dev/stdout", "/dev/stderr"}) {
    WriteFile(Path(".out"), "kept\n");
    WriteFile(Path(".err"), "logged\n");
    const ToolRun copy =
        Embed({"--program", NOLVEX_BINARY, Path("doc.nvx"), "-o", stream}, appending);
    EXPECT_EQ(copy.exit_code, 1) << stream;
    EXPECT_EQ(copy.out, "kept\n") << stream;
    EXPECT_TRUE(copy.err.starts_with("logged\n")) << stream << ": " << copy.err;
    EXPECT_NE(copy.err.find("which the copy would replace"), std::string::npos)
        << stream << ": " << copy.err;
  }
}

TEST_F(EmbedFiles, ALinkToAFileIsFollowedAndKept) {
  ASSERT_EQ(::mkdir(Path("elsewhere").c_str(), 0755), 0);
  WriteFile(Path("elsewhere/target"), "old", 0640);
  ASSERT_EQ(::symlink("elsewhere/target", Path("link").c_str()), 0);
  const ToolRun extract = Extract(Path("link"));
  ASSERT_EQ(extract.exit_code, 0) << extract.err;
  EXPECT_TRUE(S_ISLNK(ModeOf("link")));
  EXPECT_EQ(ReadFile(Path("elsewhere/target")), kSource);
  EXPECT_EQ(ModeOf("elsewhere/target") & 07777, 0640u);
  // The temporary was beside the target, and is gone.
  EXPECT_EQ(FilesInDir(Path("elsewhere")), std::vector<std::string>{"target"});
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"copy", "doc.nvx", "elsewhere", "link"}));

  ASSERT_EQ(::symlink("elsewhere/missing", Path("dangling").c_str()), 0);
  const ToolRun dangling = Extract(Path("dangling"));
  EXPECT_EQ(dangling.exit_code, 1);
  EXPECT_NE(dangling.err.find("a symbolic link to a file that does not exist"), std::string::npos)
      << dangling.err;
  EXPECT_TRUE(S_ISLNK(ModeOf("dangling")));
}

TEST_F(EmbedFiles, NewFilesHonourTheUmaskAndReplacedFilesKeepTheirMode) {
  const RunSettings private_umask{std::nullopt, 077, std::nullopt};
  ASSERT_EQ(Embed({"--extract", Path("copy"), "-o", Path("new.nvx")}, private_umask).exit_code, 0);
  ASSERT_EQ(Embed({"--program", NOLVEX_BINARY, Path("doc.nvx"), "-o", Path("new")}, private_umask)
                .exit_code,
            0);
  EXPECT_EQ(ModeOf("new.nvx") & 07777, 0600u);
  EXPECT_EQ(ModeOf("new") & 07777, 0700u);

  const struct {
    const char* name;
    mode_t before, after;
    bool copy;
  } cases[] = {
      {"kept.nvx", 0640, 0640, false},
      {"kept", 0750, 0750, true},
      {"unrunnable", 0644, 0755, true},  // a copy must run: the run bit comes with the read bit
  };
  for (const auto& c : cases) {
    WriteFile(Path(c.name), "before", c.before);
    const ToolRun run = c.copy ? Copy(Path(c.name)) : Extract(Path(c.name));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ModeOf(c.name) & 07777, c.after) << c.name;
  }
}

TEST_F(EmbedFiles, InputsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--program", NOLVEX_BINARY, Path("fifo"), "-o", Path("out")},
       "cannot read " + Path("fifo") + ": it is a FIFO"},
      {{"--program", Path("fifo"), Path("doc.nvx"), "-o", Path("out")},
       "cannot read " + Path("fifo") + ": it is a FIFO"},
      {{"--extract", Path("fifo")}, "cannot read " + Path("fifo") + ": it is a FIFO"},
      {{"--extract", "/dev/zero"},
       "cannot read /dev/zero: it is a character device, not a regular file"},
      {{"--program", NOLVEX_BINARY, dir_, "-o", Path("out")}, "it is a directory"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Embed(c.arguments);
    EXPECT_EQ(run.exit_code, 1) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Success"), std::string::npos) << run.err;
  }
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"copy", "doc.nvx", "fifo"}));
}

TEST_F(EmbedFiles, AHugeSourceIsRefusedAfterItsFirstMegabyte) {
  // 2 MiB of valid text, then a hole to 1 GiB: read whole, it would take a gigabyte.
  std::string text;
  while (text.size() < (2u << 20)) text += "A line of valid text that goes on and on.\n";
  WriteFile(Path("huge.nvx"), text);
  ASSERT_EQ(::truncate(Path("huge.nvx").c_str(), 1L << 30), 0);
  const ToolRun run = Embed({"--program", NOLVEX_BINARY, Path("huge.nvx"), "-o", Path("out")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find(Path("huge.nvx") +
                         ":715:12: error: the document is at least 1048572 bytes, 1018573 over"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(":6999:1: error: the document has at least 24966 lines"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("huge.nvx is larger than 1 MiB"), std::string::npos) << run.err;
  EXPECT_LT(run.max_rss_kb, 64 * 1024);
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"copy", "doc.nvx", "huge.nvx"}));
}

TEST_F(EmbedFiles, AFileSizeLimitIsSaidAndLeavesNoTemporary) {
  WriteFile(Path("out"), "precious");
  const ToolRun run = Embed({"--program", NOLVEX_BINARY, Path("doc.nvx"), "-o", Path("out")},
                            RunSettings{std::nullopt, std::nullopt, 64 * 1024});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot write " + Path("out") + ": File too large"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(Path("out")), "precious");
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"copy", "doc.nvx", "out"}));
}

// The output is made beside its file and renamed over it, so a file anyone may write, in a
// folder that takes no new file, is not written: the message names the folder, not the file.
TEST_F(EmbedFiles, AFolderThatTakesNoNewFileIsNamedAsTheReason) {
  ASSERT_EQ(::mkdir(Path("locked").c_str(), 0755), 0);
  WriteFile(Path("locked/out"), "precious", 0666);
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  std::string viewer;
  const std::optional<RunSettings> without_root = WithoutRoot(viewer);  // root writes anywhere
  if (!without_root) GTEST_SKIP() << "the user nobody cannot run programs on this machine";
  const RunSettings& settings = *without_root;
  if (settings.user) {  // the file is the user's own: only the folder refuses
    ASSERT_EQ(::chown(Path("locked/out").c_str(), *settings.user, *settings.user), 0);
  }
  for (const bool extract : {false, true}) {
    const ToolRun run =
        extract ? Embed({"--extract", Path("copy"), "-o", Path("locked/out")}, settings)
                : Embed({"--program", viewer, Path("doc.nvx"), "-o", Path("locked/out")}, settings);
    EXPECT_EQ(run.exit_code, 1) << extract;
    EXPECT_NE(run.err.find("cannot write " + Path("locked/out") + ": its folder " + Path("locked") +
                           " takes no new file"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(Path("locked/out")), "precious");
  }
}

// A file its folder would let the tool replace, but that the caller may not write itself:
// read-only, or another user's (whose replacement would become the caller's). Refused with
// its name, as cp refuses it, and left as it was; root may replace either.
TEST_F(EmbedFiles, AFileTheCallerMayNotWriteIsRefusedAndKept) {
  std::string viewer;
  const std::optional<RunSettings> without_root = WithoutRoot(viewer);
  if (!without_root) GTEST_SKIP() << "the user nobody cannot run programs on this machine";
  const RunSettings& settings = *without_root;
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    ASSERT_EQ(::chmod(Path("").c_str(), 0777), 0);  // nobody may add files here
  }
  struct Case {
    const char* name;
    mode_t mode;
    bool other_owner;
    const char* why;
  };
  std::vector<Case> cases = {{"read-only", 0444, false, "Permission denied"}};
  // Only root can make a file another user owns.
  if (as_root) cases.push_back({"theirs", 0666, true, "it belongs to another user"});
  for (const Case& c : cases) {
    for (const bool extract : {false, true}) {
      const std::string out = Path(c.name);
      ASSERT_TRUE(WriteFile(out, "precious", c.mode));
      ASSERT_EQ(::chmod(out.c_str(), c.mode), 0);
      if (as_root && !c.other_owner) {
        ASSERT_EQ(::chown(out.c_str(), kNobody, kNobody), 0);
      }
      const ToolRun run = extract
                              ? Embed({"--extract", Path("copy"), "-o", out}, settings)
                              : Embed({"--program", viewer, Path("doc.nvx"), "-o", out}, settings);
      EXPECT_EQ(run.exit_code, 1) << c.name << " " << extract;
      EXPECT_NE(run.err.find("cannot write " + out + ": " + c.why), std::string::npos) << run.err;
      EXPECT_EQ(ReadFile(out), "precious") << c.name;
      EXPECT_EQ(ModeOf(c.name) & 07777, c.mode) << c.name;
      ASSERT_EQ(::unlink(out.c_str()), 0);
    }
  }
  if (!as_root) return;
  // Root replaces a read-only file of another user's, which keeps its owner.
  WriteFile(Path("read-only"), "before", 0444);
  ASSERT_EQ(::chown(Path("read-only").c_str(), kNobody, kNobody), 0);
  const ToolRun run = Extract(Path("read-only"));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadFile(Path("read-only")), kSource);
  struct stat info {};
  ASSERT_EQ(::stat(Path("read-only").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
}

// A name as long as a folder takes is written too, the temporary beside it being shorter.
TEST_F(EmbedFiles, TheLongestFileNameIsWritten) {
  const std::string name(NAME_MAX, 'n');
  for (const bool extract : {false, true}) {
    const ToolRun run = extract ? Extract(Path(name)) : Copy(Path(name));
    EXPECT_EQ(run.exit_code, 0) << extract << ": " << run.err;
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"copy", "doc.nvx", name})) << extract;
  }
  EXPECT_EQ(ReadFile(Path(name)), kSource);
}

}  // namespace
}  // namespace e2e
