// Everything is read and checked before a byte is written: the document (all its errors and
// warnings reported in line order), then the program and its one block.
#include "tools/embed/program_copy.h"

#include "tools/document_source/source_reader.h"
#include "tools/document_source/stored_source.h"
#include "tools/embed/pe_checksum.h"

namespace tools {

namespace {

// The viewer is a program of a few MB; a file far larger is not one.
constexpr std::size_t kMaxProgramBytes = 64 << 20;

struct Input {
  Document document;
  // Stays empty for raw input, and the copy then carries no source at all.
  std::optional<std::string> source;  // the source to store in the copy
  std::string form_words;             // how it is read again
};

// Diagnostics are printed as soon as the check has run, before any refusal, so the user sees them
// even when the file was also too long. An empty result means no copy may be made.
std::optional<Input> ReadInput(const EmbedOptions& options, std::FILE* errors) {
  const FileRead read = ReadInputFile(options.input, kMaxSourceBytes, true);
  if (!read.bytes) {
    Refuse(errors, read.error);
    return std::nullopt;
  }
  const std::string name = ShownName(options.input);
  std::optional<Input> input;
  if (options.raw) {
    const std::string& text = *read.bytes;
    const TextCheck check = CheckDocumentText(text, RawTextLocator(text), read.cut);
    ReportDiagnostics(errors, name, check.warnings, "warning");
    ReportDiagnostics(errors, name, check.errors, "error");
    if (check.errors.Empty()) input = Input{Document{text, {}}, std::nullopt, {}};
  } else {
    const SourceForm form = FormOf(options);
    const SourceResult result =
        ReadAuthorSource(*read.bytes, form, {.fold = options.fold, .cut = read.cut});
    ReportDiagnostics(errors, name, result.warnings, "warning");
    ReportDiagnostics(errors, name, result.errors, "error");
    if (result.document)
      input = Input{*result.document, NormalisedSource(*read.bytes), FormWords(form)};
  }
  // A cut input is refused even if the part that was read gave a valid document, since the copy
  // would silently lose the rest.
  if (read.cut) {
    Refuse(
        errors,
        name +
            " is larger than 1 MiB, far more than the source of a document of at most 29999 bytes; "
            "only its first MiB was read");
    return std::nullopt;
  }
  if (!input) return std::nullopt;
  // The command line wins over the document's own colours, field by field. Each option is tested
  // for presence, not value, so a given 0 still overrides.
  ColourDefaults& colours = input->document.colours;
  if (options.status) colours.status = *options.status;
  if (options.normal) colours.normal = *options.normal;
  if (options.highlight) colours.highlight = *options.highlight;
  // A Markdown source is given back as written: its colours are among the form's words.
  if (input->source && FormOf(options).kind == SourceKind::kNotation)
    input->source = WithColourSettings(*input->source, colours);
  return input;
}

// A Windows program's checksum made that of the copy's own bytes, stored source included.
void KeepPeChecksumTrue(ProgramCopy& copy) {
  const std::optional<std::size_t> field = PeChecksumOffset(copy.program);
  // The field has to lie wholly before the block: those bytes reach the new file straight from
  // copy.program, at the same offset, so the patch below lands in the output.
  if (!field || *field + 4 > copy.block_offset) return;
  const auto stored = [&](std::size_t i) { return static_cast<uint8_t>(copy.program[*field + i]); };
  if (stored(0) == 0 && stored(1) == 0 && stored(2) == 0 && stored(3) == 0) return;  // none kept
  std::string whole;
  for (const std::string_view piece : copy.Pieces()) whole += piece;
  // The old field value may still be in these bytes, as PeChecksum skips the four at the field.
  const uint32_t checksum = PeChecksum(whole, *field);
  // Lowest byte first: 0x0001A2B3 is stored as B3 A2 01 00.
  for (std::size_t i = 0; i < 4; ++i)
    copy.program[*field + i] = static_cast<char>((checksum >> (8 * i)) & 0xFF);
}

}  // namespace

int Refuse(std::FILE* errors, const std::string& message) {
  std::fprintf(errors, "nolvex-embed: %s\n", message.c_str());
  return kRefused;
}

FileRead ReadProgramFile(const std::string& path) {
  FileRead read = ReadInputFile(path, kMaxProgramBytes);
  // Dropping the bytes turns a cut read into a failed one, so callers need only test bytes.
  if (read.cut) {
    read.bytes.reset();
    read.error = path + " is larger than 64 MiB: not a Nolvex program";
  }
  return read;
}

std::string ShownName(const std::string& path) {
  return path == kStandardStream ? "<stdin>" : path;
}

ProgramParts SplitProgramFile(std::string file) {
  ProgramParts parts;
  if (IsWebPage(file)) {
    WebPageRead read = ReadWebPage(file);
    if (!read.page) {
      parts.error = read.error;
      return parts;
    }
    parts.program = std::move(read.page->wasm);
    parts.stored = std::move(read.page->stored);
    // A moved-from string has unspecified contents; clearing leaves the page with neither part, as
    // both now belong to parts.
    read.page->wasm.clear();
    read.page->stored.clear();
    parts.web_page = std::move(read.page);
    return parts;
  }
  const std::size_t program_size = SplitStoredSource(file).program.size();
  // The tail is copied out before the resize below discards it.
  parts.stored = file.substr(program_size);
  file.resize(program_size);
  parts.program = std::move(file);
  return parts;
}

SplitFile ProgramParts::Split() const {
  SplitFile split = SplitStoredSource(stored);
  // SplitStoredSource saw only the stored tail here, so its idea of the program is replaced by the
  // real one.
  split.program = program;
  return split;
}

std::vector<std::string_view> ProgramCopy::Pieces() const {
  if (web_page) return {page};
  const std::string_view bytes(program);
  // With block_offset 400, a 100-byte block and program_end 1000, the pieces are bytes 0 to 399,
  // the new block, then bytes 500 to 999. The last length is unsigned, so the block must end no
  // later than program_end.
  std::vector<std::string_view> pieces = {
      bytes.substr(0, block_offset),
      {reinterpret_cast<const char*>(block.data()), block.size()},
      bytes.substr(block_offset + block.size(), program_end - block_offset - block.size())};
  if (source) pieces.insert(pieces.end(), {*source, trailer});
  return pieces;
}

std::optional<ProgramCopy> PrepareCopy(const EmbedOptions& options, std::FILE* errors) {
  const std::optional<Input> input = ReadInput(options, errors);
  if (!input) return std::nullopt;
  FileRead program = ReadProgramFile(options.program);
  if (!program.bytes) {
    Refuse(errors, program.error);
    return std::nullopt;
  }
  ProgramCopy copy;
  copy.mode = program.mode;
  // A copy made from a copy: its old source goes, the new one comes after the program.
  ProgramParts parts = SplitProgramFile(std::move(*program.bytes));
  if (!parts.error.empty()) {
    Refuse(errors, options.program + ": " + parts.error);
    return std::nullopt;
  }
  copy.program = std::move(parts.program);
  copy.web_page = std::move(parts.web_page);
  copy.program_end = copy.program.size();
  // For a web page the offset counts within the decoded WebAssembly, not within the HTML.
  const BlockPlace place = LocateBlock(copy.program);
  if (!place.block_offset) {
    Refuse(errors, options.program + ": " + place.error);
    return std::nullopt;
  }
  copy.block_offset = *place.block_offset;
  copy.block = BuildImageBlock(input->document);
  copy.source = input->source;
  // The trailer is built from the source with its colour settings already applied, the same text
  // Pieces writes out.
  if (copy.source) copy.trailer = StoredSourceTrailer(*copy.source, input->form_words);
  if (copy.web_page) {
    // The block is replaced by one of equal length, so nothing after it in the WebAssembly moves.
    // Pieces returns only the finished page, hence the source and trailer are handed over here.
    std::string wasm = copy.program;
    wasm.replace(copy.block_offset, copy.block.size(),
                 reinterpret_cast<const char*>(copy.block.data()), copy.block.size());
    copy.page = WriteWebPage(*copy.web_page, wasm, copy.source ? *copy.source + copy.trailer : "");
  } else {
    // This comes last because the sum covers the block, source and trailer; changing any of them
    // afterwards would make it stale.
    KeepPeChecksumTrue(copy);
  }
  return copy;
}

}  // namespace tools
