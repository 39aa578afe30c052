// nolvex-embed --extract on any file: a program file, with or without a document block and a
// stored source after it, or a web viewer's page, as the fuzzer makes it.
//
// Checked: the command either refuses or succeeds; when it succeeds on a block whose document
// keeps the viewer's limits, the source it gives makes that same document again (whether it
// is the stored source, read in the form stored with it, or one written from the block's
// bytes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/memory_file.h"
#include "tools/document_source/image_block.h"
#include "tools/document_source/source_form.h"
#include "tools/document_source/source_reader.h"
#include "tools/document_source/stored_source.h"
#include "tools/embed/embed_commands.h"
#include "tools/embed/program_copy.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "extract: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzzing::MemoryFile file, out;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  file.Replace(bytes);
  out.Replace({});
  tools::EmbedOptions options;
  options.action = tools::EmbedAction::kExtract;
  options.input = file.Path();
  const int status = tools::ExtractDocument(options, out.Stream(), fuzzing::Complaints());
  if (status == tools::kRefused) return 0;
  if (status != 0) Fail("an exit status other than 0 and 1");

  // An executable's trailer split off, or a web page's blocks decoded.
  const tools::ProgramParts parts = tools::SplitProgramFile(std::string(bytes));
  const tools::SplitFile split = parts.Split();
  const std::string_view program = split.program;
  const tools::BlockPlace place = tools::LocateBlock(program);
  if (!place.block_offset) Fail("extracted from a file without one block");
  const tools::BlockContents contents = tools::ReadImageBlock(program, *place.block_offset);
  if (!contents.document) Fail("extracted from a block it cannot read");
  const tools::Document& document = *contents.document;
  if (!tools::CheckDocumentText(document.text, tools::RawTextLocator(document.text)).errors.Empty())
    return 0;
  // The stored source comes back only when it makes the document, read as it was made.
  const std::optional<tools::SourceForm> form = tools::ParseFormWords(split.form_words);
  const bool stored = split.source && form && out.Contents() == *split.source;
  if (tools::ReadAuthorSource(out.Contents(), stored ? *form : tools::SourceForm{}, {.fold = true})
          .document != document) {
    Fail("the extracted source does not make the block's document");
  }
  return 0;
}
