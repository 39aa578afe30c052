// The author tools' source reader on any bytes, read as they stand and with folding.
//
// Checked: a source is either refused with an error or read into a document that keeps the
// viewer's limits; the source writer's form of that document reads back as the same
// document; so does the source as a copy stores it (no BOM, LF line ends). Read again with
// its paragraphs reflowed and its TABs expanded, it is refused with an error or makes a
// document that keeps the viewer's limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/document_source/source_form.h"
#include "tools/document_source/source_reader.h"
#include "tools/document_source/source_writer.h"

namespace {

void Fail(const char* what, bool fold) {
  std::fprintf(stderr, "source reader%s: %s\n", fold ? " (folding)" : "", what);
  std::abort();
}

void CheckLimits(const tools::SourceResult& result, bool fold) {
  if (!result.document) {
    if (result.errors.Empty()) Fail("refused without an error", fold);
    return;
  }
  if (!result.errors.Empty()) Fail("a document came with errors", fold);
  const std::string& text = result.document->text;
  if (!tools::CheckDocumentText(text, tools::RawTextLocator(text)).errors.Empty())
    Fail("a document breaks the viewer's limits", fold);
}

void Check(std::string_view source, bool fold) {
  const tools::SourceOptions options{.fold = fold};
  const tools::SourceResult result = tools::ReadSource(source, options);
  if (!result.document) {
    if (result.errors.Empty()) Fail("refused without an error", fold);
    return;
  }
  if (!result.errors.Empty()) Fail("a document came with errors", fold);
  const tools::Document& document = *result.document;
  if (!tools::CheckDocumentText(document.text, tools::RawTextLocator(document.text))
           .errors.Empty()) {
    Fail("a document breaks the viewer's limits", fold);
  }
  if (tools::ReadSource(tools::WriteSource(document)).document != document) {
    Fail("the written source does not read back as the document", fold);
  }
  if (tools::ReadSource(tools::NormalisedSource(source), options).document != document) {
    Fail("the stored form of the source reads as another document", fold);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  Check(source, false);
  Check(source, true);
  tools::SourceForm reflowed;
  reflowed.wrap = reflowed.expand_tabs = true;
  reflowed.width = size > 0 ? tools::kLeastWidth + data[0] % 61 : 80;
  CheckLimits(tools::ReadAuthorSource(source, reflowed), false);
  tools::SourceForm markdown;
  markdown.kind = tools::SourceKind::kMarkdown;
  markdown.width = reflowed.width;
  CheckLimits(tools::ReadAuthorSource(source, markdown), false);
  CheckLimits(tools::ReadAuthorSource(source, markdown, {.fold = true}), true);
  return 0;
}
