// Making a copy reads everything first (the document, the program, its block), writes the
// new file to a temporary beside the output and renames it, so a refusal or a failure leaves
// an existing output as it was. The copy carries its source after the program's bytes
// (stored_source.h), which --extract prefers when it still produces the block's document.
#include "tools/embed/embed_commands.h"

#include <string>
#include <sys/stat.h>

#include "tools/document_source/atomic_file.h"
#include "tools/document_source/image_block.h"
#include "tools/document_source/source_reader.h"
#include "tools/document_source/source_writer.h"
#include "tools/document_source/stored_source.h"

namespace tools {

namespace {

constexpr int kRefused = 1;

int Refuse(std::FILE* errors, const std::string& message) {
  std::fprintf(errors, "nolvex-embed: %s\n", message.c_str());
  return kRefused;
}

void Report(std::FILE* errors, const std::string& file, const Diagnostic& place, const char* kind) {
  std::fprintf(errors, "%s:%d:%d: %s: %s\n", file.c_str(), place.line, place.column, kind, place.message.c_str());
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The program's permission bits with the run bit wherever the read bit is set; set-id bits
// are not carried over to a copy.
mode_t CopyMode(mode_t program_mode) {
  mode_t mode = program_mode & 0777;
  mode |= (mode & 0444) >> 2;
  return (mode & 0100) != 0 ? mode : 0755;
}

struct Input {
  std::optional<Document> document;
  std::optional<std::string> source;  // the source to store in the copy
};

Input ReadInput(const EmbedOptions& options, std::FILE* errors, int& status) {
  const FileRead read = ReadWholeFile(options.input);
  if (!read.bytes) {
    status = Refuse(errors, read.error);
    return {};
  }
  Input input;
  if (options.raw) {
    const std::string& text = *read.bytes;
    const TextCheck check = CheckDocumentText(text, RawTextLocator(text));
    for (const Diagnostic& warning : check.warnings) Report(errors, options.input, warning, "warning");
    if (check.error) {
      Report(errors, options.input, *check.error, "error");
      status = kRefused;
      return {};
    }
    input.document = Document{text, {}};
  } else {
    const SourceResult result = ReadSource(*read.bytes);
    for (const Diagnostic& warning : result.warnings) Report(errors, options.input, warning, "warning");
    if (result.error) {
      Report(errors, options.input, *result.error, "error");
      status = kRefused;
      return {};
    }
    input.document = result.document;
    input.source = *read.bytes;
  }
  ColourDefaults& colours = input.document->colours;
  if (options.status) colours.status = *options.status;
  if (options.normal) colours.normal = *options.normal;
  if (options.highlight) colours.highlight = *options.highlight;
  if (input.source) input.source = WithColourSettings(*input.source, colours);
  return input;
}

}  // namespace

int MakeCopy(const EmbedOptions& options, std::FILE* errors) {
  const std::string& output = *options.output;
  if (SameFile(options.input, output)) return Refuse(errors, "the output " + output + " is the document itself");
  int status = 0;
  const Input input = ReadInput(options, errors, status);
  if (!input.document) return status;
  const FileRead program = ReadWholeFile(options.program);
  if (!program.bytes) return Refuse(errors, program.error);
  // A copy made from a copy: its old source goes, the new one comes after the program.
  const std::string_view program_bytes = SplitStoredSource(*program.bytes).program;
  const BlockPlace place = LocateBlock(program_bytes);
  if (!place.block_offset) return Refuse(errors, options.program + ": " + place.error);
  std::string copy(program_bytes);
  const ImageBlock block = BuildImageBlock(*input.document);
  copy.replace(*place.block_offset, block.size(), reinterpret_cast<const char*>(block.data()), block.size());
  if (input.source) copy = WithStoredSource(copy, *input.source);
  if (const auto failed = WriteFileAtomically(output, copy, CopyMode(program.mode))) return Refuse(errors, *failed);
  return 0;
}

int ExtractDocument(const EmbedOptions& options, std::FILE* out, std::FILE* errors) {
  if (options.output && SameFile(options.input, *options.output)) {
    return Refuse(errors, "the output " + *options.output + " is the copy itself");
  }
  const FileRead file = ReadWholeFile(options.input);
  if (!file.bytes) return Refuse(errors, file.error);
  const SplitFile split = SplitStoredSource(*file.bytes);
  const BlockPlace place = LocateBlock(split.program);
  if (!place.block_offset) return Refuse(errors, options.input + ": " + place.error);
  const BlockContents contents = ReadImageBlock(split.program, *place.block_offset);
  if (!contents.document) return Refuse(errors, options.input + ": " + contents.error);
  const Document& document = *contents.document;

  std::string result;
  if (options.raw) {
    result = document.text;
  } else if (split.source && ReadSource(*split.source).document == document) {
    result = *split.source;  // the author's own source, anchors and spelling included
  } else {
    const std::string& text = document.text;
    const TextCheck check = CheckDocumentText(text, RawTextLocator(text));
    if (check.error) {
      std::fprintf(errors, "nolvex-embed: warning: %s: the document breaks a limit at line %d, column %d: %s\n",
                   options.input.c_str(), check.error->line, check.error->column, check.error->message.c_str());
    }
    result = WriteSource(document);
  }
  if (options.output) {
    if (const auto failed = WriteFileAtomically(*options.output, result, 0644)) return Refuse(errors, *failed);
    return 0;
  }
  if (std::fwrite(result.data(), 1, result.size(), out) != result.size() || std::fflush(out) != 0) {
    return Refuse(errors, "cannot write the document to the standard output");
  }
  return 0;
}

}  // namespace tools
