// Making a copy and extracting from it: a source the reader takes, made into a copy of a
// small program with a document block (the copy's bytes as nolvex-embed writes them), then
// nolvex-embed --extract on the copy.
//
// Checked: a source that reads is always made into a copy, and extraction gives back exactly
// the source as the copy stores it (without a BOM, with LF line ends), byte for byte; the
// same for a source that reads as Markdown, made into a copy as Markdown.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/memory_file.h"
#include "tools/document_source/image_block.h"
#include "tools/document_source/markdown_source.h"
#include "tools/document_source/source_reader.h"
#include "tools/embed/embed_commands.h"
#include "tools/embed/program_copy.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "round trip: %s\n", what);
  std::abort();
}

// Program bytes around a block that holds one empty line.
std::string SmallProgram() {
  const tools::ImageBlock block = tools::BuildImageBlock(tools::Document{"\r", {}});
  return "\x7f"
         "ELF: the bytes before the block\n" +
         std::string(reinterpret_cast<const char*>(block.data()), block.size()) +
         "the bytes after it\n";
}

// Makes a copy of source, read as notation or as Markdown, and extracts it again.
void RoundTrip(std::string_view source, bool markdown) {
  static fuzzing::MemoryFile program, source_file, copy_file, out;
  static const bool program_written = (program.Replace(SmallProgram()), true);
  (void)program_written;
  source_file.Replace(source);

  tools::EmbedOptions make;
  make.input = source_file.Path();
  make.program = program.Path();
  make.markdown = markdown;
  const std::optional<tools::ProgramCopy> copy = tools::PrepareCopy(make, fuzzing::Complaints());
  if (!copy) Fail("a source that reads was refused");
  std::string copy_bytes;
  for (std::string_view piece : copy->Pieces()) copy_bytes += piece;
  copy_file.Replace(copy_bytes);

  out.Replace({});
  tools::EmbedOptions extract;
  extract.action = tools::EmbedAction::kExtract;
  extract.input = copy_file.Path();
  if (tools::ExtractDocument(extract, out.Stream(), fuzzing::Complaints()) != 0)
    Fail("extraction refused the copy");
  if (out.Contents() != tools::NormalisedSource(source))
    Fail("extraction did not give back the source");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  if (tools::ReadSource(source).document) RoundTrip(source, false);
  if (tools::ReadMarkdown(source, {}).document) RoundTrip(source, true);
  return 0;
}
