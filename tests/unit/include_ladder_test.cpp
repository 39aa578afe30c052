// The order of the program's files: each file includes only files on its own rung of the
// ladder or below it, and only the terminal machine and the entry know ncurses. The rungs, from
// the bottom: the machine; the text screen, the console and the colour schemes; the document,
// its index, the viewer's records and the renderer; messages, prompts, the editor and the help
// box; picks, find and printing; the key loop; the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMachineRung = 1, kEntryRung = 7;

// The rung of every file of the console, the viewer and printing, by its name without extension.
const std::map<std::string, int>& Rungs() {
  static const std::map<std::string, int> rungs = {
      {"console/text_screen", 2},
      {"console/console", 2},
      {"console/colour_schemes", 2},
      {"console/palette", 2},
      {"console/short_string", 2},
      {"console/number_text", 2},
      {"viewer/document_image", 3},
      {"viewer/document_bytes", 3},
      {"viewer/document_as_text", 3},
      {"viewer/line_table", 3},
      {"viewer/viewer_state", 3},
      {"viewer/page_renderer", 3},
      {"viewer/page_moves", 3},
      {"viewer/key_event", 3},
      {"viewer/colour_parameter", 3},
      {"viewer/page_layout", 3},
      {"viewer/jump_history", 3},
      {"console/typed_line", 4},
      {"viewer/line_text", 5},
      {"viewer/line_mode", 6},
      {"console/messages", 4},
      {"console/line_editor", 4},
      {"console/help_screen", 4},
      {"viewer/menu_picks", 5},
      {"viewer/find", 5},
      {"print/print_dialog", 5},
      {"print/print_engine", 5},
      {"print/output_channel", 5},
      {"print/page_length", 5},
      {"print/printer_codes", 5},
      {"viewer/pointer_actions", 5},
      {"viewer/viewer_main", 6},
  };
  return rungs;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The rung of a file given by its path from the project's root; empty for a file outside the
// ladder (tools, tests, benchmarks, fuzz targets, the document).
std::optional<int> RungOf(const std::string& path) {
  if (StartsWith(path, "platform/")) return kMachineRung;
  if (StartsWith(path, "app/")) return kEntryRung;
  const std::string stem = fs::path(path).replace_extension().generic_string();
  const auto found = Rungs().find(stem);
  if (found != Rungs().end()) return found->second;
  return std::nullopt;
}

bool OnTheLadder(const std::string& path) {
  for (const char* folder : {"console/", "viewer/", "print/"}) {
    if (StartsWith(path, folder)) return true;
  }
  return false;
}

struct SourceFile {
  std::string path;  // from the project's root
  std::vector<std::string> quoted_includes, angled_includes;
};

std::vector<SourceFile> ProjectSources() {
  const fs::path root = NOLVEX_SOURCE_DIR;
  const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<SourceFile> files;
  for (const char* folder :
       {"app", "console", "viewer", "print", "platform", "tools", "tests", "bench", "fuzz"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      SourceFile file{fs::relative(entry.path(), root).generic_string(), {}, {}};
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, match, include_line)) continue;
        (match[1] == "\"" ? file.quoted_includes : file.angled_includes).push_back(match[2]);
      }
      files.push_back(std::move(file));
    }
  }
  return files;
}

TEST(IncludeLadder, EveryFileOfTheProgramHasARung) {
  for (const SourceFile& file : ProjectSources()) {
    if (OnTheLadder(file.path)) {
      EXPECT_TRUE(RungOf(file.path)) << file.path << " has no rung: give it one in " << __FILE__;
    }
  }
}

TEST(IncludeLadder, NoIncludeRunsUpTheLadder) {
  int checked = 0;
  for (const SourceFile& file : ProjectSources()) {
    const std::optional<int> rung = RungOf(file.path);
    if (!rung) continue;
    for (const std::string& included : file.quoted_includes) {
      const std::optional<int> included_rung = RungOf(included);
      ++checked;
      EXPECT_TRUE(included_rung && *included_rung <= *rung)
          << file.path << " (rung " << *rung << ") includes " << included << " ("
          << (included_rung ? "rung " + std::to_string(*included_rung)
                            : std::string("not on the ladder"))
          << ")";
    }
  }
  EXPECT_GT(checked, 50);  // the sources were found
}

TEST(IncludeLadder, OnlyTheTerminalMachineAndTheEntryKnowNcurses) {
  const std::regex curses(
      R"((^|/)(n?curses[w]?(/.*)?|curses|term|terminfo|ncurses)\.h$|^ncursesw?/)");
  for (const SourceFile& file : ProjectSources()) {
    if (StartsWith(file.path, "platform/terminal/") || StartsWith(file.path, "app/")) continue;
    for (const std::string& included : file.angled_includes) {
      EXPECT_FALSE(std::regex_search(included, curses))
          << file.path << " includes <" << included << ">";
    }
  }
}

}  // namespace
