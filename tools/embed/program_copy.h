// A copy of the viewer made in memory: the document read from its source (every diagnostic
// reported), the program read and its block found, and the bytes of the new file as pieces
// that point into what was read. Making a copy writes them to a file; --view runs them.
#pragma once

#include <sys/types.h>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/document_source/image_block.h"
#include "tools/document_source/input_file.h"
#include "tools/document_source/stored_source.h"
#include "tools/embed/embed_options.h"
#include "tools/embed/web_page.h"

namespace tools {

inline constexpr int kRefused = 1;

struct ProgramCopy {
  std::string program;  // the program file as read
  ImageBlock block{};
  std::optional<std::string> source;  // the source the copy stores
  std::string trailer;
  std::size_t block_offset = 0;
  std::size_t program_end = 0;  // the program's bytes without an old stored source
  mode_t mode = 0;              // the program's permission bits
  // A web page (web_page.h): program holds its WebAssembly, and page the whole new page.
  std::optional<WebPage> web_page;
  std::string page;

  // The new file, piece by piece; valid as long as this record is.
  std::vector<std::string_view> Pieces() const;
};

// Reads the document and the program; empty after a refusal, which has been reported on
// errors. The copy is not written anywhere yet.
std::optional<ProgramCopy> PrepareCopy(const EmbedOptions& options, std::FILE* errors);

// A program file (the viewer, or a copy) read whole; an error for one far larger than a
// program is.
FileRead ReadProgramFile(const std::string& path);

// A program file's bytes that hold the block, and the source it stores: an executable's with
// its trailer split off (stored_source.h), or a web page's decoded WebAssembly and source.
struct ProgramParts {
  std::string program;
  std::string stored;               // the stored source with its trailer, or nothing
  std::optional<WebPage> web_page;  // the page the parts came from
  std::string error;                // a web page that cannot be read

  // The source as SplitStoredSource reads it; valid as long as this record is.
  SplitFile Split() const;
};
ProgramParts SplitProgramFile(std::string file);

// A one-line refusal, "nolvex-embed: ..."; returns kRefused.
int Refuse(std::FILE* errors, const std::string& message);

// What a file is called in messages: "<stdin>" for "-".
std::string ShownName(const std::string& path);

}  // namespace tools
