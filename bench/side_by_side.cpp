// Nolvex and less side by side in a pseudo-terminal (TERM=xterm-256color, C.UTF-8), on the
// same 400-line text. At 80x25: how many write() calls its frames take, its first frame, the
// time from the quit key to its end (Esc for Nolvex, q for less, which has no Esc to quit),
// its peak memory, and what it does while idle for 3 s. At each of kSizes: the bytes of the
// first frame and of each move's frame, and the processor's instructions per line-scroll key
// (Down and Up), counted by valgrind's callgrind, which gives the same count run after run
// where a clock on a shared machine does not: a run with the keys less a run without them.
// A frame counts as over once the program has sent nothing for kQuietMs; times are medians
// of --runs runs. The terminal answers none of the program's questions, as a terminal that
// knows none of them.
//
// Usage: side_by_side --nolvex VIEWER --embed NOLVEX-EMBED --less LESS [--runs N]
//                     [--valgrind VALGRIND]
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/monotonic_clock.h"
#include "tests/support/pty_process.h"

namespace {

using PtyOptions = pty::ProcessOptions;
using PtyRun = pty::PtyProcess;

constexpr int kQuietMs = 150;
// Under callgrind a frame takes a hundred times longer, but the keys still go one frame each:
// a key typed ahead of a frame would let a program draw two keys as one.
constexpr int kCountedQuietMs = 60;
constexpr int kLineMoves = 10, kPageMoves = 3, kCountedLineMoves = 140;

struct Size {
  int rows, columns;
};
constexpr Size kSizes[] = {{25, 80}, {50, 132}, {100, 200}, {255, 80}};

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string quit_key;
};

// What one program sends at one size: the first frame and each move's frame, in bytes, and
// the instructions per line-scroll key (0 where not counted).
struct SizeFigures {
  double first_frame = 0, down = 0, up = 0, page_down = 0, page_up = 0, end = 0, home = 0;
  double instructions_per_line_key = 0;
};

struct Figures {
  long most_writes_in_a_frame = 0;
  SizeFigures sizes[std::size(kSizes)];
  std::vector<double> first_frame_ms, exit_ms, peak_kib;
  double idle_cpu_ms = 0;
  long idle_wakeups = 0;
};

// Lines of a few words each, of varied length, as a text of prose would have.
std::vector<std::string> TextLines() {
  static const char* kWords[] = {"the",  "reader", "pages",  "through", "a",     "document",
                                 "of",   "plain",  "text",   "with",    "lines", "that",
                                 "vary", "in",     "length", "and",     "words"};
  std::vector<std::string> lines;
  for (int line = 1; line <= 400; ++line) {
    std::string text = "Line " + std::to_string(line) + ":";
    const std::size_t length = 20 + static_cast<std::size_t>(line * 37 % 55);
    for (int word = line; text.size() + 1 + std::strlen(kWords[word % 17]) <= length; ++word) {
      text += std::string(" ") + kWords[word % 17];
    }
    lines.push_back(text);
  }
  return lines;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  return static_cast<bool>(file);
}

bool RunToSuccess(std::vector<std::string> arguments) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A field of /proc/PID/status, in its own unit (kB for memory).
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0)
      return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
  }
  return -1;
}

// User and system time so far, in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {  // numbered as proc(5) numbers them
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long Wakeups(pid_t pid) {
  return StatusField(pid, "voluntary_ctxt_switches") +
         StatusField(pid, "nonvoluntary_ctxt_switches");
}

// The keys as an xterm sends them in the cursor-key mode the program last set.
struct Keys {
  std::string down, up, page_down, page_up, end, home;
};

Keys KeysFor(const std::string& output) {
  const std::size_t application = output.rfind("\x1b[?1h"), normal = output.rfind("\x1b[?1l");
  const bool ss3 =
      application != std::string::npos && (normal == std::string::npos || normal < application);
  const std::string prefix = ss3 ? "\x1bO" : "\x1b[";
  return Keys{prefix + "B", prefix + "A", "\x1b[6~", "\x1b[5~", prefix + "F", prefix + "H"};
}

PtyOptions OptionsFor(const Program& program, const std::string& home, bool count_writes,
                      Size size = kSizes[0], std::vector<std::string> prefix = {}) {
  PtyOptions options;
  options.argv = std::move(prefix);
  options.argv.insert(options.argv.end(), program.argv.begin(), program.argv.end());
  options.rows = size.rows;
  options.columns = size.columns;
  options.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=" + home,
                 "LESSHISTFILE=-"};
  options.count_writes = count_writes;
  return options;
}

double MeanBytes(PtyRun& run, const std::string& key, int times, int quiet_ms = kQuietMs) {
  double total = 0;
  for (int i = 0; i < times; ++i) {
    run.Send(key);
    total += static_cast<double>(run.ReadUntilQuiet(quiet_ms).size());
  }
  return total / times;
}

// The bytes of the first frame and of each move at one size: down and up from the top, a few
// pages down and up, the end and the start.
bool MeasureBytes(const Program& program, const std::string& home, Size size,
                  SizeFigures& figures) {
  PtyRun run(OptionsFor(program, home, false, size));
  if (!run.ok()) return false;
  figures.first_frame = static_cast<double>(run.ReadUntilQuiet(kQuietMs).size());
  if (figures.first_frame == 0) return false;
  const Keys keys = KeysFor(run.output());
  figures.down = MeanBytes(run, keys.down, kLineMoves);
  figures.up = MeanBytes(run, keys.up, kLineMoves);
  figures.page_down = MeanBytes(run, keys.page_down, kPageMoves);
  figures.page_up = MeanBytes(run, keys.page_up, kPageMoves);
  figures.end = MeanBytes(run, keys.end, 1);
  figures.home = MeanBytes(run, keys.home, 1);
  run.Send(program.quit_key);
  return run.WaitForExit().has_value();
}

// The instructions of a run under callgrind: the first frame, line_moves Down and as many Up,
// and the quit key.
std::optional<double> CountInstructions(const Program& program, const std::string& home,
                                        const std::string& valgrind, Size size, int line_moves) {
  const std::string out_file = home + "/callgrind." + program.name + "." +
                               std::to_string(size.columns) + "x" + std::to_string(size.rows);
  PtyRun run(OptionsFor(program, home, false, size,
                        {valgrind, "--tool=callgrind", "--callgrind-out-file=" + out_file}));
  if (!run.ok() || run.ReadUntilQuiet(kCountedQuietMs * 10, 60000).empty()) return std::nullopt;
  const Keys keys = KeysFor(run.output());
  MeanBytes(run, keys.down, line_moves, kCountedQuietMs);
  MeanBytes(run, keys.up, line_moves, kCountedQuietMs);
  run.Send(program.quit_key);
  if (!run.WaitForExit(60000)) return std::nullopt;
  std::ifstream profile(out_file);
  std::optional<double> total;
  for (std::string line; std::getline(profile, line);) {
    if (line.rfind("totals: ", 0) == 0 || line.rfind("summary: ", 0) == 0)
      total = std::strtod(line.c_str() + line.find(' ') + 1, nullptr);
  }
  unlink(out_file.c_str());
  return total;
}

bool MeasureInstructions(const Program& program, const std::string& home,
                         const std::string& valgrind, Size size, SizeFigures& figures) {
  const std::optional<double> without = CountInstructions(program, home, valgrind, size, 0);
  const std::optional<double> with =
      CountInstructions(program, home, valgrind, size, kCountedLineMoves);
  if (!without || !with) return false;
  figures.instructions_per_line_key = (*with - *without) / (2 * kCountedLineMoves);
  return true;
}

// Takes the run's peak memory, then sends the quit key and times the way out.
bool QuitAndTime(const Program& program, PtyRun& run, Figures& figures) {
  figures.peak_kib.push_back(static_cast<double>(StatusField(run.pid(), "VmHWM")));
  const double sent = terminal::PreciseNowMs();
  run.Send(program.quit_key);
  const std::optional<pty::Ending> ended = run.WaitForExit();
  if (!ended) return false;
  figures.exit_ms.push_back(ended->at_ms - sent);
  return true;
}

// The run that measures a first frame, the idle time after a key and one end.
bool MeasureFrames(const Program& program, const std::string& home, Figures& figures) {
  PtyRun run(OptionsFor(program, home, false));
  if (!run.ok() || run.ReadUntilQuiet(kQuietMs).empty()) return false;
  figures.first_frame_ms.push_back(run.last_byte_ms() - run.started_ms());
  const Keys keys = KeysFor(run.output());
  MeanBytes(run, keys.page_down, 1);
  const double cpu_before = CpuMs(run.pid());
  const long wakeups_before = Wakeups(run.pid());
  run.ReadUntilQuiet(3000, 3000);
  figures.idle_cpu_ms = CpuMs(run.pid()) - cpu_before;
  figures.idle_wakeups = Wakeups(run.pid()) - wakeups_before;
  return QuitAndTime(program, run, figures);
}

// A run that starts, shows its first frame and ends at once.
bool MeasureStartAndEnd(const Program& program, const std::string& home, Figures& figures) {
  PtyRun run(OptionsFor(program, home, false));
  if (!run.ok() || run.ReadUntilQuiet(kQuietMs).empty()) return false;
  figures.first_frame_ms.push_back(run.last_byte_ms() - run.started_ms());
  return QuitAndTime(program, run, figures);
}

// The traced run: the write() calls of the first frame and of each key's frame.
bool CountWrites(const Program& program, const std::string& home, Figures& figures) {
  PtyRun run(OptionsFor(program, home, true));
  if (!run.ok() || run.ReadUntilQuiet(kQuietMs).empty()) return false;
  long most = run.writes();
  const Keys keys = KeysFor(run.output());
  for (const std::string& key : {keys.down, keys.up, keys.page_down, keys.end, keys.home}) {
    const long before = run.writes();
    run.Send(key);
    run.ReadUntilQuiet(kQuietMs);
    most = std::max(most, run.writes() - before);
  }
  figures.most_writes_in_a_frame = most;
  run.Send(program.quit_key);
  return run.WaitForExit().has_value();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Number(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double ours, double theirs) {
  if (theirs == 0) return ours == 0 ? "=" : "-";
  return Number(ours / theirs, 2);
}

struct Row {
  std::string figure;
  double ours, theirs;
  int decimals;
};

void PrintRows(const char* heading, const std::vector<Row>& rows) {
  std::printf("| %-40s | %10s | %10s | %11s |\n", heading, "Nolvex", "less", "Nolvex/less");
  std::printf("|%s|%s|%s|%s|\n", std::string(42, '-').c_str(),
              std::string(11, '-').append(":").c_str(), std::string(11, '-').append(":").c_str(),
              std::string(12, '-').append(":").c_str());
  for (const Row& row : rows) {
    std::printf("| %-40s | %10s | %10s | %11s |\n", row.figure.c_str(),
                Number(row.ours, row.decimals).c_str(), Number(row.theirs, row.decimals).c_str(),
                Ratio(row.ours, row.theirs).c_str());
  }
}

void PrintTables(const Figures& ours, const Figures& less, int runs, bool counted) {
  std::printf(
      "TERM=xterm-256color, LANG=C.UTF-8, the same 400-line text of lines of 20 to 74 "
      "characters; times are medians of %d runs\n\n",
      runs);
  PrintRows(
      "80x25",
      {
          {"write() calls, most in one frame", static_cast<double>(ours.most_writes_in_a_frame),
           static_cast<double>(less.most_writes_in_a_frame), 0},
          {"first frame (ms)", Median(ours.first_frame_ms), Median(less.first_frame_ms), 1},
          {"quit key to exit (ms; Esc, less: q)", Median(ours.exit_ms), Median(less.exit_ms), 1},
          {"peak memory (KiB)", Median(ours.peak_kib), Median(less.peak_kib), 0},
          {"idle CPU over 3 s (ms)", ours.idle_cpu_ms, less.idle_cpu_ms, 0},
          {"idle wake-ups over 3 s", static_cast<double>(ours.idle_wakeups),
           static_cast<double>(less.idle_wakeups), 0},
      });
  for (std::size_t i = 0; i < std::size(kSizes); ++i) {
    const SizeFigures& a = ours.sizes[i];
    const SizeFigures& b = less.sizes[i];
    std::vector<Row> rows = {
        {"bytes, first frame", a.first_frame, b.first_frame, 0},
        {"bytes per Down", a.down, b.down, 1},
        {"bytes per Up", a.up, b.up, 1},
        {"bytes per PgDn", a.page_down, b.page_down, 0},
        {"bytes per PgUp", a.page_up, b.page_up, 0},
        {"bytes per End", a.end, b.end, 0},
        {"bytes per Home", a.home, b.home, 0},
    };
    if (counted) {
      rows.push_back({"instructions per Down or Up (callgrind)", a.instructions_per_line_key,
                      b.instructions_per_line_key, 0});
    }
    const std::string heading =
        std::to_string(kSizes[i].columns) + "x" + std::to_string(kSizes[i].rows);
    std::printf("\n");
    PrintRows(heading.c_str(), rows);
  }
  if (!counted) std::printf("\n(instructions not counted: valgrind is missing)\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> arguments{{"--runs", "5"}};
  for (int i = 1; i + 1 < argc; i += 2) arguments[argv[i]] = argv[i + 1];
  if (arguments["--nolvex"].empty() || arguments["--embed"].empty() ||
      arguments["--less"].empty()) {
    std::fputs(
        "usage: side_by_side --nolvex VIEWER --embed NOLVEX-EMBED --less LESS [--runs N] "
        "[--valgrind VALGRIND]\n",
        stderr);
    return 2;
  }
  const int runs = std::max(1, std::atoi(arguments["--runs"].c_str()));
  char folder_pattern[] = "/tmp/nolvex-bench-XXXXXX";
  const char* folder_name = mkdtemp(folder_pattern);
  if (folder_name == nullptr) return 1;
  const std::string folder = folder_name;

  std::string plain, raw = "pThe benchmark text\r";
  for (const std::string& line : TextLines()) {
    plain += line + "\n";
    raw += line + "\r";
  }
  const std::string text_path = folder + "/text.txt", raw_path = folder + "/text.raw",
                    copy = folder + "/viewer";
  if (!WriteFile(text_path, plain) || !WriteFile(raw_path, raw) ||
      !RunToSuccess({arguments["--embed"], "--raw", "--program", arguments["--nolvex"], raw_path,
                     "-o", copy})) {
    std::fputs("side_by_side: cannot make the viewer's copy of the text\n", stderr);
    return 1;
  }
  const Program programs[2] = {{"Nolvex", {copy}, "\x1b"},
                               {"less", {arguments["--less"], text_path}, "q"}};
  const std::string valgrind = arguments["--valgrind"];
  Figures figures[2];
  bool ok = true;
  for (int p = 0; p < 2 && ok; ++p) {
    ok = MeasureFrames(programs[p], folder, figures[p]) &&
         CountWrites(programs[p], folder, figures[p]);
    for (int run = 1; run < runs && ok; ++run)
      ok = MeasureStartAndEnd(programs[p], folder, figures[p]);
    for (std::size_t i = 0; i < std::size(kSizes) && ok; ++i)
      ok = MeasureBytes(programs[p], folder, kSizes[i], figures[p].sizes[i]);
    // The counted runs take a while each, and their counts do not depend on the clock: all
    // sizes at once.
    std::vector<std::future<bool>> counts;
    for (std::size_t i = 0; i < std::size(kSizes) && ok && !valgrind.empty(); ++i) {
      counts.push_back(std::async(std::launch::async, [&, i] {
        return MeasureInstructions(programs[p], folder, valgrind, kSizes[i], figures[p].sizes[i]);
      }));
    }
    for (std::future<bool>& count : counts) ok = count.get() && ok;
    if (!ok)
      std::fprintf(stderr, "side_by_side: %s did not run as expected\n", programs[p].name.c_str());
  }
  for (const char* name : {"/text.txt", "/text.raw", "/viewer"}) unlink((folder + name).c_str());
  rmdir(folder.c_str());
  if (!ok) return 1;
  PrintTables(figures[0], figures[1], runs, !valgrind.empty());
  return 0;
}
