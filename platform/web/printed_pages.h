// The printer's byte stream read back as a printer would put it on paper, for a machine that
// prints through a page of its own (the browser's print dialog): sheets split at form feeds,
// lines at line feeds, and text runs with the emphasis, underline and italic that the stream
// switches. It understands the Epson ESC/P commands the print engine sends (Esc C n, Esc - n,
// Esc E, Esc F, Esc 4, Esc 5) and skips any other Esc with the byte after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace web {

struct PrintedRun {
  bool bold = false, underline = false, italic = false;
  std::string text;  // UTF-8, each byte as its code page 437 glyph
  bool operator==(const PrintedRun&) const = default;
};

using PrintedLine = std::vector<PrintedRun>;
using PrintedSheet = std::vector<PrintedLine>;

struct PrintedPages {
  int page_length = 66;  // lines per sheet, as the last Esc C set it
  std::vector<PrintedSheet> sheets;
};

PrintedPages ReadPrinterStream(const uint8_t* bytes, std::size_t count);

// The pages as JSON, for the page's script:
// {"pageLength":n,"sheets":[[[{"b":0,"u":0,"i":0,"t":"text"},...],...],...]}
std::string PrintedPagesJson(const PrintedPages& pages);

}  // namespace web
