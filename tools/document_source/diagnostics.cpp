// Diagnostics arrive almost always in line order, so keeping the first few sorted is an
// insertion near the end of a short vector.
#include "tools/document_source/diagnostics.h"

#include <algorithm>

namespace tools {

void DiagnosticList::Add(Diagnostic diagnostic) {
  ++count_;
  const auto after = std::upper_bound(
      shown_.begin(), shown_.end(), diagnostic, [](const Diagnostic& a, const Diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
      });
  if (after == shown_.end() && shown_.size() == kShownDiagnostics) return;
  shown_.insert(after, std::move(diagnostic));
  if (shown_.size() > kShownDiagnostics) shown_.pop_back();
}

void ReportDiagnostics(std::FILE* stream, const std::string& file, const DiagnosticList& list,
                       const char* kind) {
  for (const Diagnostic& place : list.Shown()) {
    std::fprintf(stream, "%s:%d:%d: %s: %s\n", file.c_str(), place.line, place.column, kind,
                 place.message.c_str());
  }
  if (list.Count() > list.Shown().size()) {
    const std::size_t more = list.Count() - list.Shown().size();
    std::fprintf(stream, "%s: and %zu more %s%s\n", file.c_str(), more, kind, more == 1 ? "" : "s");
  }
}

}  // namespace tools
