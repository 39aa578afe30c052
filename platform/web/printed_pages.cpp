// A CR returns the carriage and is dropped (CR LF ends a line); a form feed ends the sheet.
// Control bytes other than those are printed as their glyphs, as the screen shows them.
#include "platform/web/printed_pages.h"

#include "platform/code_page_437.h"
#include "platform/utf8.h"

namespace web {
namespace {

constexpr uint8_t kEsc = 27, kFormFeed = 12, kLineFeed = 10, kCarriageReturn = 13;

// Text gathers in line, EndLine moves it to sheet, and EndSheet moves that to pages. The style
// belongs to none of them, so a switch stays in force across line and sheet ends.
struct Reader {
  PrintedPages pages;
  PrintedSheet sheet;
  PrintedLine line;
  PrintedRun style;  // the switches in force; its text is unused
  bool line_open = false;

  void Put(uint8_t byte) {
    // Runs are split when text arrives, not when a switch does, so switches with no text between
    // them leave no empty run: Esc E, Esc F, then "a" gives one plain run.
    if (line.empty() || line.back().bold != style.bold ||
        line.back().underline != style.underline || line.back().italic != style.italic) {
      line.push_back({style.bold, style.underline, style.italic, {}});
    }
    const char32_t glyph = byte == 0 ? U' ' : platform::kCodePage437[byte];
    platform::AppendUtf8(line.back().text, glyph);
    line_open = true;
  }
  void EndLine() {
    sheet.push_back(std::move(line));
    // A moved-from vector may hold anything, so it is cleared before the next line uses it.
    line.clear();
    line_open = false;
  }
  void EndSheet() {
    // Text without a line feed still belongs to this sheet. A form feed with nothing before it
    // adds an empty sheet.
    if (line_open) EndLine();
    pages.sheets.push_back(std::move(sheet));
    sheet.clear();
  }
};

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Unsigned, because where char is signed the bytes of a multibyte character would be negative
    // and be escaped as control bytes.
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

PrintedPages ReadPrinterStream(const uint8_t* bytes, std::size_t count) {
  Reader reader;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    // An Esc that is the stream's last byte has no command and is dropped by the last branch
    // below.
    if (byte == kEsc && i + 1 < count) {
      const uint8_t command = bytes[++i];
      switch (command) {
        case 'C':
          // A length of 0 leaves the old one, but its byte is still consumed so that it isn't
          // printed. If the byte is absent, the extra step only ends the loop.
          if (i + 1 < count && bytes[i + 1] > 0) reader.pages.page_length = bytes[i + 1];
          ++i;
          break;
        case '-':
          // The lowest bit decides, so 1 and the digit '1' (49) both switch underline on, 0 and
          // '0' (48) off.
          if (i + 1 < count) reader.style.underline = (bytes[i + 1] & 1) != 0;
          ++i;
          break;
        case 'E':
          reader.style.bold = true;
          break;
        case 'F':
          reader.style.bold = false;
          break;
        case '4':
          reader.style.italic = true;
          break;
        case '5':
          reader.style.italic = false;
          break;
        default:
          break;
      }
    } else if (byte == kFormFeed) {
      reader.EndSheet();
    } else if (byte == kLineFeed) {
      reader.EndLine();
    } else if (byte != kCarriageReturn && byte != kEsc) {
      reader.Put(byte);
    }
  }
  // Closes a last sheet that had no form feed; after a final form feed both tests fail, and no
  // blank sheet is added.
  if (reader.line_open || !reader.sheet.empty()) reader.EndSheet();
  return std::move(reader.pages);
}

std::string PrintedPagesJson(const PrintedPages& pages) {
  std::string out = "{\"pageLength\":" + std::to_string(pages.page_length) + ",\"sheets\":[";
  for (std::size_t s = 0; s < pages.sheets.size(); ++s) {
    out += s == 0 ? "[" : ",[";
    const PrintedSheet& sheet = pages.sheets[s];
    for (std::size_t l = 0; l < sheet.size(); ++l) {
      out += l == 0 ? "[" : ",[";
      for (std::size_t r = 0; r < sheet[l].size(); ++r) {
        const PrintedRun& run = sheet[l][r];
        out += r == 0 ? "{" : ",{";
        out += std::string("\"b\":") + (run.bold ? "1" : "0") +
               ",\"u\":" + (run.underline ? "1" : "0") + ",\"i\":" + (run.italic ? "1" : "0") +
               ",\"t\":";
        AppendJsonString(out, run.text);
        out += '}';
      }
      out += ']';
    }
    out += ']';
  }
  out += "]}";
  return out;
}

}  // namespace web
