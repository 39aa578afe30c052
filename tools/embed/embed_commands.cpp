// Making a copy reads everything first (the document, the program, its block), then writes
// the new file in one go (output_file.h), so a refusal or a failure leaves an existing output
// as it was. The copy carries its source after the program's bytes (stored_source.h), which
// --extract prefers when it still produces the block's document.
#include "tools/embed/embed_commands.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/document_source/image_block.h"
#include "tools/document_source/input_file.h"
#include "tools/document_source/output_file.h"
#include "tools/document_source/source_reader.h"
#include "tools/document_source/source_writer.h"
#include "tools/document_source/stored_source.h"

namespace tools {

namespace {

constexpr int kRefused = 1;

// No document of 29999 bytes needs a source anywhere near this long; reading stops here.
constexpr std::size_t kMaxSourceBytes = 1 << 20;
// The viewer is a program of a few MB; a file far larger is not one.
constexpr std::size_t kMaxProgramBytes = 64 << 20;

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

// A program file read whole, or the reason why not.
FileRead ReadProgram(const std::string& path) {
  FileRead read = ReadInputFile(path, kMaxProgramBytes);
  if (read.cut) {
    read.bytes.reset();
    read.error = path + " is larger than 64 MiB: not a Nolvex program";
  }
  return read;
}

struct Input {
  std::optional<Document> document;
  std::optional<std::string> source;  // the source to store in the copy
};

Input ReadInput(const EmbedOptions& options, std::FILE* errors, int& status) {
  const FileRead read = ReadInputFile(options.input, kMaxSourceBytes);
  if (!read.bytes) {
    status = Refuse(errors, read.error);
    return {};
  }
  if (read.cut) {
    status = Refuse(errors, options.input + " is larger than 1 MiB, far more than the source of a document of at most "
                                            "29999 bytes");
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
  const FileRead program = ReadProgram(options.program);
  if (!program.bytes) return Refuse(errors, program.error);
  // A copy made from a copy: its old source goes, the new one comes after the program.
  const std::string_view program_bytes = SplitStoredSource(*program.bytes).program;
  const BlockPlace place = LocateBlock(program_bytes);
  if (!place.block_offset) return Refuse(errors, options.program + ": " + place.error);
  const ImageBlock block = BuildImageBlock(*input.document);
  const std::string_view block_bytes(reinterpret_cast<const char*>(block.data()), block.size());
  std::vector<std::string_view> pieces = {program_bytes.substr(0, *place.block_offset), block_bytes,
                                          program_bytes.substr(*place.block_offset + block.size())};
  const std::string trailer = input.source ? StoredSourceTrailer(*input.source) : std::string();
  if (input.source) pieces.insert(pieces.end(), {*input.source, trailer});
  // A copy is a program: it must be a regular file, never a device written through.
  const OutputRules rules{CopyMode(program.mode), true, false};
  if (const auto failed = WriteOutputFile(output, pieces, rules)) return Refuse(errors, *failed);
  return 0;
}

int ExtractDocument(const EmbedOptions& options, std::FILE* out, std::FILE* errors) {
  if (options.output && SameFile(options.input, *options.output)) {
    return Refuse(errors, "the output " + *options.output + " is the copy itself");
  }
  const FileRead file = ReadProgram(options.input);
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
  if (!options.output) {
    std::fflush(out);
    if (const auto failed = WriteToDescriptor(::fileno(out), "the standard output", {result})) return Refuse(errors, *failed);
    return 0;
  }
  // An existing device or FIFO (/dev/stdout, /dev/null) takes the document as it comes.
  const OutputRules rules{0666, false, true};
  if (const auto failed = WriteOutputFile(*options.output, {result}, rules)) return Refuse(errors, *failed);
  return 0;
}

}  // namespace tools
