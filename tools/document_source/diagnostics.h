// What the tools say about an input: diagnostics that name a line and column of it, kept in
// line order, and their report, one line each as compilers write them ("FILE:LINE:COL:
// error: ..."). A report shows at most kShownDiagnostics of a kind and counts the rest.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr std::size_t kShownDiagnostics = 20;

// Lines and columns count from 1, in the input the author wrote (the source, or raw text).
struct Diagnostic {
  int line = 0;
  int column = 0;
  std::string message;
};

// Diagnostics of one kind in line order; only the first kShownDiagnostics are kept, so an
// input with an error on every line costs no more than one with twenty.
class DiagnosticList {
 public:
  void Add(Diagnostic diagnostic);
  // Takes in another list's diagnostics, those it counted without keeping included.
  void Merge(const DiagnosticList& other);
  const std::vector<Diagnostic>& Shown() const { return shown_; }
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

 private:
  std::vector<Diagnostic> shown_;
  std::size_t count_ = 0;
};

// The message as it may reach a terminal: a character that does not show by itself (a
// control such as ESC, a direction mark) as <U+001B>, a byte that is not UTF-8 as <byte FF>.
// Messages quote the author's text, which may hold anything.
std::string Printable(std::string_view message);

// Writes the list's lines to stream, kind being "error" or "warning", then "and N more"
// when some are not shown, each message Printable.
void ReportDiagnostics(std::FILE* stream, const std::string& file, const DiagnosticList& list,
                       const char* kind);

}  // namespace tools
