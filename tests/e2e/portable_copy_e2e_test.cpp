// A copy handed to someone else: one statically linked file that shows its glyphs whatever
// locales the machine has installed, down to a chroot that holds only the copy and one
// terminfo entry.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/document_copy.h"
#include "tests/e2e/key_script.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBoxDocument = "pBox \xC9\xCD\xBB caf\x82\r\xDA\xC4\xBF \xB3 \xC0\xC4\xD9\r";
constexpr const char* kGlyphRow1 = "Box ╔═╗ café";
constexpr const char* kGlyphRow2 = "┌─┐ │ └─┘";
constexpr const char* kLineDrawingRow1 = "Box ┌─┐ cafe";  // the terminal's own line drawing

// Shows the box document and quits with Esc; the first two rows as the terminal shows them.
std::pair<std::string, std::string> ShowBoxes(const SessionOptions& options) {
  PtySession session(options);
  EXPECT_TRUE(session.WaitForText("Box")) << session.RawOutput();
  EXPECT_TRUE(session.WaitUntilIdle());
  std::pair<std::string, std::string> rows{session.RowText(1), session.RowText(2)};
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  return rows;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

TEST(PortableCopy, TheViewerIsOneStaticallyLinkedFile) {
#if !NOLVEX_STATIC_VIEWER
  GTEST_SKIP() << "this build links the viewer dynamically (NOLVEX_STATIC_VIEWER is off)";
#endif
  std::ifstream file(NOLVEX_BINARY, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * header.e_phentsize, sizeof segment);
    EXPECT_NE(segment.p_type, static_cast<Elf64_Word>(PT_INTERP))
        << "the viewer asks for a dynamic loader";
    EXPECT_NE(segment.p_type, static_cast<Elf64_Word>(PT_DYNAMIC))
        << "the viewer needs shared libraries";
  }
}

TEST(PortableCopy, AUtf8LocaleThatIsNotInstalledStillShowsTheGlyphs) {
  const DocumentCopy copy(kBoxDocument);
  ASSERT_TRUE(copy.ok());
  const struct {
    const char* lang;
    const char* row1;
  } cases[] = {
      {"C.UTF-8", kGlyphRow1},
      {"de_DE.UTF-8", kGlyphRow1},  // not installed: C.UTF-8 stands in
      {"xx_XX.utf8@euro", kGlyphRow1},
      {"de_DE.ISO-8859-1", kLineDrawingRow1},  // not UTF-8: the stand-ins, as before
  };
  for (const auto& c : cases) {
    SessionOptions options;
    options.program = copy.program();
    options.lang = c.lang;
    const auto [row1, row2] = ShowBoxes(options);
    EXPECT_TRUE(StartsWith(row1, c.row1)) << c.lang << ": " << row1;
    if (c.row1 == kGlyphRow1) {
      EXPECT_TRUE(StartsWith(row2, kGlyphRow2)) << c.lang << ": " << row2;
    }
  }
}

// Where the test machine keeps the terminfo entry the sessions use.
std::string TerminfoEntry(const std::string& term) {
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    const std::string path = std::string(folder) + "/" + term[0] + "/" + term;
    if (fs::exists(path)) return path;
  }
  return {};
}

bool CanChrootInto(const std::string& folder, std::string& why) {
  const pid_t child = fork();
  if (child == 0) _exit(chroot(folder.c_str()) == 0 ? 0 : errno);
  int status = 0;
  waitpid(child, &status, 0);
  const int error = WIFEXITED(status) ? WEXITSTATUS(status) : EINVAL;
  why = std::strerror(error);
  return error == 0;
}

TEST(PortableCopy, RunsInAChrootHoldingOnlyTheCopyAndOneTerminfoEntry) {
#if !NOLVEX_STATIC_VIEWER
  GTEST_SKIP() << "this build links the viewer dynamically: its libraries are not in the chroot";
#endif
  if (geteuid() != 0) GTEST_SKIP() << "needs root to chroot (CI runs the tests as root)";
  const DocumentCopy copy(kBoxDocument);
  ASSERT_TRUE(copy.ok());
  const SessionOptions defaults;
  const std::string entry = TerminfoEntry(defaults.term);
  ASSERT_FALSE(entry.empty()) << "no terminfo entry for " << defaults.term;

  char pattern[] = "/tmp/nolvex-chroot-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  const fs::path terminfo = root / "usr/share/terminfo" / defaults.term.substr(0, 1);
  fs::create_directories(terminfo);
  fs::copy_file(entry, terminfo / defaults.term);
  fs::copy_file(copy.program(), root / "viewer");
  fs::permissions(root / "viewer", fs::perms::owner_all);

  std::string why;
  if (!CanChrootInto(root, why)) {
    fs::remove_all(root);
    GTEST_SKIP() << "cannot chroot here: " << why;
  }
  for (const char* lang : {"de_DE.UTF-8", "C.UTF-8"}) {
    SessionOptions options;
    options.program = "/usr/sbin/chroot";
    options.args = {root.string(), "/viewer"};
    options.lang = lang;
    const auto [row1, row2] = ShowBoxes(options);
    EXPECT_TRUE(StartsWith(row1, kGlyphRow1)) << lang << ": " << row1;
    EXPECT_TRUE(StartsWith(row2, kGlyphRow2)) << lang << ": " << row2;
  }
  fs::remove_all(root);
}

// A root holding only the built viewer, as /viewer, and the terminfo entries given (name in
// the root's database, file on this machine); empty, with the reason, where chroot fails.
fs::path ViewerRoot(const std::vector<std::pair<std::string, std::string>>& entries,
                    std::string& why) {
  char pattern[] = "/tmp/nolvex-chroot-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const fs::path root = pattern;
  for (const auto& [name, file] : entries) {
    const fs::path folder = root / "usr/share/terminfo" / name.substr(0, 1);
    fs::create_directories(folder);
    fs::copy_file(file, folder / name);
  }
  fs::copy_file(NOLVEX_BINARY, root / "viewer");
  if (CanChrootInto(root, why)) return root;
  fs::remove_all(root);
  return {};
}

SessionOptions InRoot(const fs::path& root, const std::string& term) {
  SessionOptions options;
  options.program = "/usr/sbin/chroot";
  options.args = {root.string(), "/viewer"};
  options.term = term;
  return options;
}

// With no terminfo at all, each built-in type draws what the system's entry for it draws.
TEST(PortableCopy, AMachineWithoutTheTerminalsEntryUsesTheBuiltInOne) {
#if !NOLVEX_STATIC_VIEWER
  GTEST_SKIP() << "this build links the viewer dynamically: its libraries are not in the chroot";
#endif
  if (geteuid() != 0) GTEST_SKIP() << "needs root to chroot (CI runs the tests as root)";
  std::string why;
  const fs::path root = ViewerRoot({}, why);
  if (root.empty()) GTEST_SKIP() << "cannot chroot here: " << why;
  const std::vector<KeyStep> steps = {{kKeyPgDn, "Moving through the document"}};
  // Each TERM in the root against the native viewer with the system's entry; kitty sets
  // xterm-kitty, a name this machine's entry for it lacks.
  const std::pair<const char*, const char*> terms[] = {{"xterm-256color", "xterm-256color"},
                                                       {"alacritty", "alacritty"},
                                                       {"kitty", "kitty"},
                                                       {"xterm-kitty", "kitty"},
                                                       {"rxvt-unicode", "rxvt-unicode"},
                                                       {"linux", "linux"},
                                                       {"tmux-256color", "tmux-256color"},
                                                       {"vt220", "vt220"}};
  for (const auto& [term, system_term] : terms) {
    ASSERT_FALSE(TerminfoEntry(system_term).empty()) << "this machine has no entry for " << term;
    SessionOptions native;
    native.program = NOLVEX_BINARY;
    native.term = system_term;
    const ScriptRun expected = RunKeyScript(native, kCommonScriptFirst, steps);
    ASSERT_EQ(expected.screens.size(), 2u) << term;
    const ScriptRun built_in = RunKeyScript(InRoot(root, term), kCommonScriptFirst, steps);
    EXPECT_EQ(built_in.screens.size(), 2u) << term;
    EXPECT_EQ(built_in.screens, expected.screens) << term;
    EXPECT_EQ(built_in.exit_code, 0) << term;
  }

  // A type neither knows is refused with one that would do.
  PtySession unknown(InRoot(root, "xterm-ghostty"));
  EXPECT_EQ(unknown.WaitForExit(), 1);
  EXPECT_EQ(unknown.RawOutput(),
            "viewer cannot drive this terminal: TERM=\"xterm-ghostty\" is neither in the terminal "
            "database nor built in; TERM=xterm-256color may do\r\n");
  fs::remove_all(root);
}

// The system's entry wins over the built-in one of the same name: here an xterm-256color
// that is a VT100 without colours.
TEST(PortableCopy, TheSystemsEntryWinsOverTheBuiltInOne) {
#if !NOLVEX_STATIC_VIEWER
  GTEST_SKIP() << "this build links the viewer dynamically: its libraries are not in the chroot";
#endif
  if (geteuid() != 0) GTEST_SKIP() << "needs root to chroot (CI runs the tests as root)";
  std::string why;
  const fs::path root = ViewerRoot({{"xterm-256color", TerminfoEntry("vt100")}}, why);
  if (root.empty()) GTEST_SKIP() << "cannot chroot here: " << why;
  SessionOptions vt100;
  vt100.program = NOLVEX_BINARY;
  vt100.term = "vt100";
  const ScriptRun expected = RunKeyScript(vt100, kCommonScriptFirst, {});
  ASSERT_EQ(expected.screens.size(), 1u);
  const ScriptRun in_root = RunKeyScript(InRoot(root, "xterm-256color"), kCommonScriptFirst, {});
  ASSERT_EQ(in_root.screens.size(), 1u);
  EXPECT_EQ(in_root.screens, expected.screens);
  fs::remove_all(root);
}

}  // namespace
}  // namespace e2e
