// The project as a user installs it: `cmake --install` into a temporary prefix and the
// Debian package from `cpack -G DEB`, both holding the two programs (stripped), their
// manual pages and the README; the installed tool finds the installed viewer by itself.
#include <gtest/gtest.h>

#include <elf.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/file_bytes.h"
#include "tests/e2e/pty_session.h"
#if NOLVEX_CROSS_VIEWERS
#include "tests/e2e/wine_run.h"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The viewers for the other targets lie in lib/nolvex, where nolvex-embed looks for them.
const std::set<std::string> kInstalledFiles = {"bin/nolvex",
                                               "bin/nolvex-embed",
#if NOLVEX_CROSS_VIEWERS
                                               "lib/nolvex/nolvex-linux-aarch64",
                                               "lib/nolvex/nolvex-windows-x86_64.exe",
#endif
#if NOLVEX_WEB_VIEWER
                                               "lib/nolvex/nolvex.html",
#endif
                                               "share/man/man1/nolvex.1",
                                               "share/man/man1/nolvex-embed.1",
                                               "share/doc/nolvex/README.md",
                                               "share/doc/nolvex/LICENSE"};

// A stripped program has no symbol table section left.
bool HasSymbolTable(const std::string& elf) {
  Elf64_Ehdr header;
  if (elf.size() < sizeof header) return false;
  std::memcpy(&header, elf.data(), sizeof header);
  for (int i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    const std::size_t at = header.e_shoff + static_cast<std::size_t>(i) * header.e_shentsize;
    if (at + sizeof section > elf.size()) return false;
    std::memcpy(&section, elf.data() + at, sizeof section);
    if (section.sh_type == SHT_SYMTAB) return true;
  }
  return false;
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nolvex-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    prefix_ = dir_ / "prefix";
    const CapturedRun install =
        RunCaptured({NOLVEX_CMAKE, "--install", NOLVEX_BUILD_DIR, "--prefix", prefix_.string()});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Bin(const char* program) const { return (prefix_ / "bin" / program).string(); }

  // The package `cpack -G DEB` makes of the build; empty (the failure reported) when it
  // cannot.
  fs::path MakePackage() const {
    const fs::path packages = dir_ / "packages";
    fs::create_directories(packages);
    const CapturedRun cpack =
        RunCaptured({NOLVEX_CPACK, "-G", "DEB", "--config", NOLVEX_BUILD_DIR "/CPackConfig.cmake",
                     "-B", packages.string()});
    EXPECT_EQ(cpack.exit_code, 0) << cpack.out << cpack.err;
    const fs::path deb = packages / ("nolvex_" NOLVEX_VERSION "_amd64.deb");
    EXPECT_TRUE(fs::exists(deb)) << cpack.out;
    return cpack.exit_code == 0 && fs::exists(deb) ? deb : fs::path();
  }

  fs::path dir_, prefix_;
};

TEST_F(Install, PutsBothProgramsStrippedTheirPagesAndTheReadme) {
  EXPECT_EQ(FilesUnder(prefix_), kInstalledFiles);
  for (const char* program : {"nolvex", "nolvex-embed"}) {
    EXPECT_FALSE(HasSymbolTable(ReadFile(Bin(program)))) << program << " is not stripped";
    const CapturedRun version = RunCaptured({Bin(program), "--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string(program) + " " NOLVEX_VERSION "\n");
  }
  EXPECT_EQ(ReadFile(prefix_ / "share/doc/nolvex/README.md"),
            ReadFile(NOLVEX_SOURCE_DIR "/README.md"));

  const CapturedRun text = RunCaptured({Bin("nolvex")});
  EXPECT_EQ(text.exit_code, 0);
  EXPECT_EQ(text.out.rfind("Nolvex ─ the guide", 0), 0u) << text.out.substr(0, 200);
  SessionOptions options;
  options.program = Bin("nolvex");
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("Reading and keys"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(Install, ManualPagesRenderWithoutWarningsAndCarryTheVersion) {
  for (const char* page : {"nolvex.1", "nolvex-embed.1"}) {
    const fs::path path = prefix_ / "share/man/man1" / page;
    const std::string source = ReadFile(path);
    EXPECT_NE(source.substr(0, source.find('\n')).find("\"Nolvex " NOLVEX_VERSION "\""),
              std::string::npos)
        << page << ": " << source.substr(0, source.find('\n'));
    CapturedRunOptions options;
    options.env = {"MANWIDTH=80", "MAN_KEEP_FORMATTING=", "LANG=C.UTF-8"};
    const CapturedRun man =
        RunCaptured({"/usr/bin/man", "--warnings", "-l", path.string()}, options);
    EXPECT_EQ(man.exit_code, 0) << page;
    EXPECT_EQ(man.err, "") << page;
    EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos) << page;
    EXPECT_NE(man.out.find("EXIT STATUS"), std::string::npos) << page;
  }
}

TEST_F(Install, TheToolFindsTheViewerBesideItselfElseOnPath) {
  const std::string source = (dir_ / "note.nvx").string();
  std::ofstream(source) << "#title: A note\nIt {b}works{/b}.\n";
  const std::string copy = (dir_ / "note").string();
  // PATH names only folders of the test's own, so that a nolvex the machine has installed
  // (in /usr/bin, from the package) is never the one found.
  fs::create_directory(dir_ / "empty");
  const CapturedRunOptions bare_path{.env = {"PATH=" + (dir_ / "empty").string()}};

  const CapturedRun beside = RunCaptured({Bin("nolvex-embed"), source, "-o", copy}, bare_path);
  ASSERT_EQ(beside.exit_code, 0) << beside.err;
  EXPECT_EQ(RunCaptured({copy}).out, "A note\nIt works.\n");

  // The tool alone in a folder: the viewer is looked up on PATH, and nowhere else.
  fs::create_directory(dir_ / "lone");
  const std::string lone_tool = (dir_ / "lone/nolvex-embed").string();
  fs::copy_file(Bin("nolvex-embed"), lone_tool);
  fs::remove(copy);
  const CapturedRun nowhere = RunCaptured({lone_tool, source, "-o", copy}, bare_path);
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.err.find("--program"), std::string::npos) << nowhere.err;
  EXPECT_FALSE(fs::exists(copy));
  const CapturedRunOptions with_prefix{
      .env = {"PATH=" + (dir_ / "empty").string() + ":" + (prefix_ / "bin").string()}};
  const CapturedRun on_path = RunCaptured({lone_tool, source, "-o", copy}, with_prefix);
  ASSERT_EQ(on_path.exit_code, 0) << on_path.err;
  EXPECT_EQ(RunCaptured({copy}).out, "A note\nIt works.\n");

  // Another target's viewer: from the installed pair's folders on PATH too, and where it is in
  // none, named with the file looked for and where.
  const std::vector<std::string> for_windows = {lone_tool, "--target", "windows-x86_64",
                                                source,    "-o",       copy + ".exe"};
#if NOLVEX_CROSS_VIEWERS
  const CapturedRun found = RunCaptured(for_windows, with_prefix);
  EXPECT_EQ(found.exit_code, 0) << found.err;
  EXPECT_EQ(ReadFile(copy + ".exe").substr(0, 2), "MZ");
  fs::remove(copy + ".exe");
#endif
  const CapturedRun missing = RunCaptured(for_windows, bare_path);
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("no viewer to copy for windows-x86_64: there is no "
                             "nolvex-windows-x86_64.exe beside nolvex-embed or in " +
                             dir_.string() + "/lib/nolvex, nor in a folder of PATH"),
            std::string::npos)
      << missing.err;
  EXPECT_FALSE(fs::exists(copy + ".exe"));

  // --program still decides.
  const CapturedRun named =
      RunCaptured({Bin("nolvex-embed"), "--program", "/nonexistent/viewer", source, "-o", copy});
  EXPECT_EQ(named.exit_code, 1);
  EXPECT_NE(named.err.find("/nonexistent/viewer"), std::string::npos) << named.err;
}

// The built-in guide's example, typed as it stands there, with the installed pair on PATH.
TEST_F(Install, TheGuidesExampleWorksWithTheInstalledPair) {
  std::string command;
  std::istringstream guide(ReadFile(NOLVEX_SOURCE_DIR "/document/guide.nvx"));
  for (std::string line; std::getline(guide, line);) {
    const std::size_t at = line.find("│ nolvex-embed ");
    if (at == std::string::npos) continue;
    command = line.substr(at + std::strlen("│ "));
    command = command.substr(0, command.find("  "));
    break;
  }
  ASSERT_FALSE(command.empty()) << "the guide shows no nolvex-embed command in a box";
  std::ofstream(dir_ / "manual.nvx") << "#title: My manual\nMy own text.\n";
  const CapturedRunOptions on_path{
      .env = {"PATH=" + (prefix_ / "bin").string() + ":/usr/bin:/bin"}};
  const CapturedRun made =
      RunCaptured({"/bin/sh", "-c", "cd " + dir_.string() + " && " + command}, on_path);
  ASSERT_EQ(made.exit_code, 0) << command << "\n" << made.err;
  EXPECT_EQ(RunCaptured({(dir_ / "manual").string()}).out, "My manual\nMy own text.\n");
}

#if NOLVEX_CROSS_VIEWERS
TEST_F(Install, TheToolMakesACopyForEachInstalledTarget) {
  const std::string source = (dir_ / "note.nvx").string();
  std::ofstream(source) << "#title: A note\nFor ARM.\n";
  const std::string copy = (dir_ / "note-arm").string();
  const CapturedRun made =
      RunCaptured({Bin("nolvex-embed"), "--target", "linux-aarch64", source, "-o", copy},
                  {.env = {"PATH=/usr/bin:/bin"}});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(RunCaptured({"/usr/bin/qemu-aarch64-static", copy}).out, "A note\nFor ARM.\n");

  std::ofstream(source) << "#title: A note\nFor Windows.\n";
  const std::string exe = (dir_ / "note.exe").string();
  const CapturedRun made_exe =
      RunCaptured({Bin("nolvex-embed"), "--target", "windows-x86_64", source, "-o", exe},
                  {.env = {"PATH=/usr/bin:/bin"}});
  ASSERT_EQ(made_exe.exit_code, 0) << made_exe.err;
  EXPECT_EQ(RunCaptured({kWine, exe}, {.env = WineEnvironment()}).out, "A note\nFor Windows.\n");
}
#endif

#if NOLVEX_WEB_VIEWER
// The web viewer is installed as it was built, and the installed tool makes its copies.
TEST_F(Install, TheToolMakesAWebCopyFromTheInstalledPage) {
  EXPECT_EQ(ReadFile(prefix_ / "lib/nolvex/nolvex.html"),
            ReadFile(NOLVEX_BUILD_DIR "/nolvex.html"));
  const std::string source = (dir_ / "note.nvx").string();
  std::ofstream(source) << "#title: A note\nFor the web.\n";
  const std::string page = (dir_ / "note.html").string();
  const CapturedRun made = RunCaptured({Bin("nolvex-embed"), "--target", "web", source, "-o", page},
                                       {.env = {"PATH=/usr/bin:/bin"}});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(RunCaptured({Bin("nolvex-embed"), "--extract", "--text", page}).out,
            "A note\nFor the web.\n");
  EXPECT_EQ(RunCaptured({Bin("nolvex-embed"), "--extract", page}).out, ReadFile(source));
}
#endif

// The Debian package holds what `cmake --install` puts in place, its manual pages compressed,
// and what a Debian package has besides: the copyright file, the changelog and lintian's
// overrides.
TEST_F(Install, TheDebianPackageHoldsTheSameFiles) {
  const fs::path deb = MakePackage();
  ASSERT_FALSE(deb.empty());
  const CapturedRun unpack =
      RunCaptured({"/usr/bin/dpkg-deb", "-x", deb.string(), (dir_ / "unpacked").string()});
  ASSERT_EQ(unpack.exit_code, 0) << unpack.err;
  std::set<std::string> expected = {"share/doc/nolvex/copyright", "share/doc/nolvex/changelog.gz",
                                    "share/lintian/overrides/nolvex"};
  for (const std::string& file : kInstalledFiles)
    expected.insert(file.rfind("share/man/", 0) == 0 ? file + ".gz" : file);
  EXPECT_EQ(FilesUnder(dir_ / "unpacked/usr"), expected);
  EXPECT_FALSE(HasSymbolTable(ReadFile(dir_ / "unpacked/usr/bin/nolvex")));
#if NOLVEX_CROSS_VIEWERS
  // The package's stripping leaves the Windows viewer whole.
  const std::string exe = (dir_ / "unpacked/usr/lib/nolvex/nolvex-windows-x86_64.exe").string();
  EXPECT_EQ(RunCaptured({kWine, exe}, {.env = WineEnvironment()}).out,
            RunCaptured({NOLVEX_BINARY}).out);
#endif
  const CapturedRun control =
      RunCaptured({"/usr/bin/dpkg-deb", "-f", deb.string(), "Package", "Version"});
  EXPECT_EQ(control.out, "Package: nolvex\nVersion: " NOLVEX_VERSION "\n");
  // The compressed pages are the pages, and render.
  for (const char* page : {"nolvex.1", "nolvex-embed.1"}) {
    const fs::path compressed = dir_ / "unpacked/usr/share/man/man1" / (std::string(page) + ".gz");
    const CapturedRun unzipped = RunCaptured({"/bin/gzip", "-dc", compressed.string()});
    EXPECT_EQ(unzipped.out, ReadFile(prefix_ / "share/man/man1" / page)) << page;
  }
}

// Debian's own checker finds no error and no warning in the package that is not overridden
// with its reason (packaging/debian/lintian-overrides).
TEST_F(Install, TheDebianPackagePassesLintian) {
  if (!fs::exists("/usr/bin/lintian")) GTEST_SKIP() << "lintian is not installed";
  const fs::path deb = MakePackage();
  ASSERT_FALSE(deb.empty());
  const CapturedRun lintian =
      RunCaptured({"/usr/bin/lintian", "--fail-on", "error,warning", deb.string()});
  EXPECT_EQ(lintian.exit_code, 0) << lintian.out << lintian.err;
  std::istringstream lines(lintian.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
  }
}

}  // namespace
}  // namespace e2e
