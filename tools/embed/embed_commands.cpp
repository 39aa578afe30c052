// Making a copy writes the pieces prepared in memory (program_copy.h) in one go
// (output_file.h), so a refusal or a failure leaves an existing output as it was. The copy
// carries its source after the program's bytes (stored_source.h), which --extract prefers
// when it still produces the block's document.
#include "tools/embed/embed_commands.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <string>

#include "tools/document_source/diagnostics.h"
#include "tools/document_source/input_file.h"
#include "tools/document_source/output_file.h"
#include "tools/document_source/source_form.h"
#include "tools/document_source/source_reader.h"
#include "tools/document_source/source_writer.h"
#include "tools/document_source/stored_source.h"
#include "tools/embed/program_copy.h"
#include "viewer/document_as_text.h"
#include "viewer/document_image.h"

namespace tools {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The program's permission bits with the run bit wherever the read bit is set; set-id bits
// are not carried over to a copy.
mode_t CopyMode(mode_t program_mode) {
  mode_t mode = program_mode & 0777;
  mode |= (mode & 0444) >> 2;
  return (mode & 0100) != 0 ? mode : 0755;
}

// What --extract writes: the raw bytes or source.
std::string ExtractedForm(const EmbedOptions& options, const Document& document,
                          const SplitFile& split, std::FILE* errors) {
  if (options.raw) return document.text;
  // The author's own source, anchors and spelling included, while it still makes the block.
  const std::optional<SourceForm> form = ParseFormWords(split.form_words);
  if (split.source && form &&
      ReadAuthorSource(*split.source, *form, {.fold = true}).document == document)
    return std::string(*split.source);
  const TextCheck check = CheckDocumentText(document.text, RawTextLocator(document.text));
  if (!check.errors.Empty()) {
    const Diagnostic& first = check.errors.Shown().front();
    std::fprintf(
        errors,
        "nolvex-embed: warning: %s: the document breaks a limit at line %d, column %d: %s\n",
        options.input.c_str(), first.line, first.column, Printable(first.message).c_str());
  }
  return WriteSource(document);
}

// Whether path names the file open on fd: "-o /dev/stdout" (or /dev/stderr) with the stream
// redirected to a file is that file, opened by the shell perhaps for appending, and must not
// be replaced.
bool NamesDescriptor(const std::string& path, int fd) {
  struct stat named {
  }, open{};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The stream a copy's output is the file of, if any: "-o /dev/stdout > file", or a log the
// shell opened for appending under its own name. Devices and FIFOs are refused by their kind.
const char* StreamFileNamed(const std::string& path, int errors_fd) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
  if (NamesDescriptor(path, STDOUT_FILENO)) return "the standard output";
  if (NamesDescriptor(path, errors_fd)) return "the standard error";
  return nullptr;
}

}  // namespace

int MakeCopy(const EmbedOptions& options, std::FILE* errors) {
  const std::string& output = *options.output;
  if (SameFile(options.input, output))
    return Refuse(errors, "the output " + output + " is the document itself");
  // Replacing it would lose what the stream's file held, a log opened by >> included.
  if (const char* stream = StreamFileNamed(output, ::fileno(errors))) {
    return Refuse(errors, "cannot write " + output + ": it is the file " + stream +
                              " goes to, which the copy would replace; give the copy a file of" +
                              " its own");
  }
  const std::optional<ProgramCopy> copy = PrepareCopy(options, errors);
  if (!copy) return kRefused;
  // A copy is a program: it must be a regular file, never a device written through. A web
  // page is read, not run.
  const mode_t mode = copy->web_page ? (copy->mode & 0666) | 0644 : CopyMode(copy->mode);
  const OutputRules rules{mode, true, false};
  if (const auto failed = WriteOutputFile(output, copy->Pieces(), rules))
    return Refuse(errors, *failed);
  return 0;
}

int ExtractDocument(const EmbedOptions& options, std::FILE* out, std::FILE* errors) {
  // The stream the document goes to when -o names the standard output or error themselves.
  std::FILE* stream = nullptr;
  if (!options.output || *options.output == kStandardStream ||
      NamesDescriptor(*options.output, ::fileno(out))) {
    stream = out;
  } else if (NamesDescriptor(*options.output, ::fileno(errors))) {
    stream = errors;
  }
  const bool to_stream = stream != nullptr;
  if (!to_stream && SameFile(options.input, *options.output)) {
    return Refuse(errors, "the output " + *options.output + " is the copy itself");
  }
  const FileRead file = ReadProgramFile(options.input);
  if (!file.bytes) return Refuse(errors, file.error);
  const ProgramParts parts = SplitProgramFile(*file.bytes);
  if (!parts.error.empty()) return Refuse(errors, options.input + ": " + parts.error);
  const SplitFile split = parts.Split();
  const BlockPlace place = LocateBlock(split.program);
  if (!place.block_offset) return Refuse(errors, options.input + ": " + place.error);
  std::string result;
  if (options.text) {
    // What the program itself writes, so the block is read as the program reads it, a
    // damaged length included.
    const viewer::DocumentImage image{
        reinterpret_cast<const uint8_t*>(split.program.data() + *place.block_offset)};
    result = viewer::DocumentAsText(viewer::DocumentTextOf(image));
  } else {
    const BlockContents contents = ReadImageBlock(split.program, *place.block_offset);
    if (!contents.document) return Refuse(errors, options.input + ": " + contents.error);
    result = ExtractedForm(options, *contents.document, split, errors);
  }
  if (to_stream) {
    std::fflush(stream);
    const char* name = stream == out ? "the standard output" : "the standard error";
    if (const auto failed = WriteToDescriptor(::fileno(stream), name, {result}))
      return Refuse(errors, *failed);
    return 0;
  }
  // An existing device or FIFO (/dev/stdout, /dev/null) takes the document as it comes.
  const OutputRules rules{0666, false, true};
  if (const auto failed = WriteOutputFile(*options.output, {result}, rules))
    return Refuse(errors, *failed);
  return 0;
}

}  // namespace tools
