// Diagnostics arrive almost always in line order, so keeping the first few sorted is an
// insertion near the end of a short vector.
#include "tools/document_source/diagnostics.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf8.h"
#include "tools/document_source/code_page_437.h"

namespace tools {

// Collects diagnostics in a sorted, bounded list beside a full count, and prints them with
// unprintable text spelled out. Add keeps the order and the bound, Merge builds on Add, and
// ReportDiagnostics takes the difference between the count and the kept entries as the number left
// out.
void DiagnosticList::Add(Diagnostic diagnostic) {
  ++count_;
  // upper_bound places a new entry after those at the same line and column, so equal places keep
  // their order of arrival.
  const auto after = std::upper_bound(
      shown_.begin(), shown_.end(), diagnostic, [](const Diagnostic& a, const Diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
      });
  if (after == shown_.end() && shown_.size() == kShownDiagnostics) return;
  shown_.insert(after, std::move(diagnostic));
  // An earlier place found late pushes out the last one kept; the count still includes it.
  if (shown_.size() > kShownDiagnostics) shown_.pop_back();
}

void DiagnosticList::Merge(const DiagnosticList& other) {
  for (const Diagnostic& diagnostic : other.shown_) Add(diagnostic);
  // Add has already counted the kept ones. With 50 counted and 20 kept, the loop adds 20 and this
  // line the other 30.
  count_ += other.count_ - other.shown_.size();
}

std::string Printable(std::string_view message) {
  std::string shown;
  for (std::size_t at = 0; at < message.size();) {
    const std::optional<platform::Utf8Char> character =
        platform::DecodeUtf8(message, at, platform::Utf8Check::kStrict);
    char code[16];
    if (!character) {
      std::snprintf(code, sizeof code, "<byte %02X>",
                    static_cast<unsigned>(static_cast<uint8_t>(message[at])));
      shown += code;
      // Steps over one byte only, so a valid character right after a bad byte is still decoded.
      ++at;
      continue;
    }
    if (ShowsByItself(character->code)) {
      shown += message.substr(at, character->length);
    } else {
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(character->code));
      shown += code;
    }
    at += character->length;
  }
  return shown;
}

void ReportDiagnostics(std::FILE* stream, const std::string& file, const DiagnosticList& list,
                       const char* kind) {
  for (const Diagnostic& place : list.Shown()) {
    std::fprintf(stream, "%s:%d:%d: %s: %s\n", file.c_str(), place.line, place.column, kind,
                 Printable(place.message).c_str());
  }
  if (list.Count() > list.Shown().size()) {
    const std::size_t more = list.Count() - list.Shown().size();
    std::fprintf(stream, "%s: and %zu more %s%s\n", file.c_str(), more, kind, more == 1 ? "" : "s");
  }
}

}  // namespace tools
