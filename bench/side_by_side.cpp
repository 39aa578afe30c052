// Nolvex and less side by side in a pseudo-terminal of 80x25 (TERM=xterm-256color, C.UTF-8),
// on the same 400-line text: what each sends for Down, PgDn and End, how many write() calls
// its frames take, its first frame, the time from the quit key to its end (Esc for Nolvex, q
// for less, which has no Esc to quit), its peak memory, and what it does while idle for 3 s.
// A frame counts as over once the program has sent nothing for kQuietMs; times are medians
// of --runs runs. The terminal answers none of the program's questions, as a terminal that
// knows none of them.
//
// Usage: side_by_side --nolvex VIEWER --embed NOLVEX-EMBED --less LESS [--runs N]
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/pty_run.h"

namespace {

using bench::PtyOptions;
using bench::PtyRun;

constexpr int kQuietMs = 150;
constexpr int kDowns = 10, kPageDowns = 5;

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string quit_key;
};

struct Figures {
  double down_bytes = 0, page_down_bytes = 0, end_bytes = 0;
  long most_writes_in_a_frame = 0;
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
  std::string down, page_down, end;
};

Keys KeysFor(const std::string& output) {
  const std::size_t application = output.rfind("\x1b[?1h"), normal = output.rfind("\x1b[?1l");
  const bool ss3 =
      application != std::string::npos && (normal == std::string::npos || normal < application);
  return ss3 ? Keys{"\x1bOB", "\x1b[6~", "\x1bOF"} : Keys{"\x1b[B", "\x1b[6~", "\x1b[F"};
}

PtyOptions OptionsFor(const Program& program, const std::string& home, bool count_writes) {
  PtyOptions options;
  options.argv = program.argv;
  options.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=" + home,
                 "LESSHISTFILE=-"};
  options.count_writes = count_writes;
  return options;
}

double MeanBytes(PtyRun& run, const std::string& key, int times) {
  double total = 0;
  for (int i = 0; i < times; ++i) {
    run.Send(key);
    total += static_cast<double>(run.ReadUntilQuiet(kQuietMs).size());
  }
  return total / times;
}

// Takes the run's peak memory, then sends the quit key and times the way out.
bool QuitAndTime(const Program& program, PtyRun& run, Figures& figures) {
  figures.peak_kib.push_back(static_cast<double>(StatusField(run.pid(), "VmHWM")));
  const double sent = bench::NowMs();
  run.Send(program.quit_key);
  const std::optional<double> ended = run.WaitForExit();
  if (!ended) return false;
  figures.exit_ms.push_back(*ended - sent);
  return true;
}

// The run that measures the frames, the idle time and one end.
bool MeasureFrames(const Program& program, const std::string& home, Figures& figures) {
  PtyRun run(OptionsFor(program, home, false));
  if (!run.ok() || run.ReadUntilQuiet(kQuietMs).empty()) return false;
  figures.first_frame_ms.push_back(run.last_byte_ms() - run.started_ms());
  const Keys keys = KeysFor(run.output());
  figures.down_bytes = MeanBytes(run, keys.down, kDowns);
  figures.page_down_bytes = MeanBytes(run, keys.page_down, kPageDowns);
  figures.end_bytes = MeanBytes(run, keys.end, 1);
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
  for (const std::string& key : {keys.down, keys.page_down, keys.end}) {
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

void PrintTable(const Figures& ours, const Figures& less, int runs) {
  struct Row {
    const char* figure;
    double ours, theirs;
    int decimals;
  };
  const Row rows[] = {
      {"bytes per Down", ours.down_bytes, less.down_bytes, 0},
      {"bytes per PgDn", ours.page_down_bytes, less.page_down_bytes, 0},
      {"bytes per End", ours.end_bytes, less.end_bytes, 0},
      {"write() calls, most in one frame", static_cast<double>(ours.most_writes_in_a_frame),
       static_cast<double>(less.most_writes_in_a_frame), 0},
      {"first frame (ms)", Median(ours.first_frame_ms), Median(less.first_frame_ms), 1},
      {"quit key to exit (ms; Esc, less: q)", Median(ours.exit_ms), Median(less.exit_ms), 1},
      {"peak memory (KiB)", Median(ours.peak_kib), Median(less.peak_kib), 0},
      {"idle CPU over 3 s (ms)", ours.idle_cpu_ms, less.idle_cpu_ms, 0},
      {"idle wake-ups over 3 s", static_cast<double>(ours.idle_wakeups),
       static_cast<double>(less.idle_wakeups), 0},
  };
  std::printf(
      "80x25, TERM=xterm-256color, the same 400-line text; times are medians of %d runs\n\n", runs);
  std::printf("| %-36s | %8s | %8s | %11s |\n", "", "Nolvex", "less", "Nolvex/less");
  std::printf("|%s|%s|%s|%s|\n", std::string(38, '-').c_str(),
              std::string(9, '-').append(":").c_str(), std::string(9, '-').append(":").c_str(),
              std::string(12, '-').append(":").c_str());
  for (const Row& row : rows) {
    std::printf("| %-36s | %8s | %8s | %11s |\n", row.figure,
                Number(row.ours, row.decimals).c_str(), Number(row.theirs, row.decimals).c_str(),
                Ratio(row.ours, row.theirs).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> arguments{{"--runs", "5"}};
  for (int i = 1; i + 1 < argc; i += 2) arguments[argv[i]] = argv[i + 1];
  if (arguments["--nolvex"].empty() || arguments["--embed"].empty() ||
      arguments["--less"].empty()) {
    std::fputs("usage: side_by_side --nolvex VIEWER --embed NOLVEX-EMBED --less LESS [--runs N]\n",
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
  Figures figures[2];
  bool ok = true;
  for (int p = 0; p < 2 && ok; ++p) {
    ok = MeasureFrames(programs[p], folder, figures[p]) &&
         CountWrites(programs[p], folder, figures[p]);
    for (int run = 1; run < runs && ok; ++run)
      ok = MeasureStartAndEnd(programs[p], folder, figures[p]);
    if (!ok)
      std::fprintf(stderr, "side_by_side: %s did not run as expected\n", programs[p].name.c_str());
  }
  for (const char* name : {"/text.txt", "/text.raw", "/viewer"}) unlink((folder + name).c_str());
  rmdir(folder.c_str());
  if (!ok) return 1;
  PrintTable(figures[0], figures[1], runs);
  return 0;
}
