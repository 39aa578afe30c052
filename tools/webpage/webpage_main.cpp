// nolvex-webpage TEMPLATE STYLE SCRIPT PROGRAM WASM OUTPUT: the build step that makes the web
// viewer's one page from its template (platform/web/page.html): the styles, the glue that
// starts the WebAssembly, the page's script and the WebAssembly itself as base64, in the
// places the template marks. The format is tools/embed/web_page.h's, which nolvex-embed reads.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "tools/embed/web_page.h"

namespace {

std::optional<std::string> ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text put inside a script or style element must not end it early.
bool SafeInline(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("</script") == std::string::npos &&
         lower.find("</style") == std::string::npos && lower.find("<!--") == std::string::npos;
}

bool Replace(std::string& page, const std::string& placeholder, const std::string& text) {
  const std::size_t at = page.find(placeholder);
  if (at == std::string::npos) return false;
  page.replace(at, placeholder.size(), text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: nolvex-webpage TEMPLATE STYLE SCRIPT PROGRAM WASM OUTPUT\n");
    return 2;
  }
  std::optional<std::string> files[5];
  for (int i = 0; i < 5; ++i) {
    files[i] = ReadWhole(argv[i + 1]);
    if (!files[i]) {
      std::fprintf(stderr, "nolvex-webpage: cannot read %s\n", argv[i + 1]);
      return 1;
    }
  }
  std::string page = *files[0];
  const struct {
    const char* placeholder;
    std::string text;
    bool inline_code;
  } parts[] = {
      {"@NOLVEX_STYLE@", *files[1], true},
      {"@NOLVEX_SCRIPT@", *files[2], true},
      {"@NOLVEX_PROGRAM@", *files[3], true},
      {"@NOLVEX_WASM@", tools::EncodeBase64(*files[4]), false},
      {"@NOLVEX_SOURCE@", "", false},
  };
  for (const auto& part : parts) {
    if (part.inline_code && !SafeInline(part.text)) {
      std::fprintf(stderr, "nolvex-webpage: %s would end its element early\n", part.placeholder);
      return 1;
    }
    if (!Replace(page, part.placeholder, part.text)) {
      std::fprintf(stderr, "nolvex-webpage: the template has no %s\n", part.placeholder);
      return 1;
    }
  }
  std::ofstream out(argv[6], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "nolvex-webpage: cannot write %s\n", argv[6]);
    return 1;
  }
  return 0;
}
