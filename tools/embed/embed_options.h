// The command line of nolvex-embed, read into one record before anything is touched.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/document_source/document_text.h"
#include "tools/document_source/source_form.h"
#include "tools/embed/targets.h"

namespace tools {

enum class EmbedAction { kMakeCopy, kView, kExtract, kHelp, kVersion };

struct EmbedOptions {
  EmbedAction action = EmbedAction::kMakeCopy;
  bool raw = false;               // input (or, with --extract, output) is raw DocumentText bytes
  bool fold = false;              // characters without a code page 437 form take their fold
  bool text = false;              // --extract writes the document as its reader sees it
  bool markdown = false;          // the source is Markdown whatever its name
  bool wrap = false;              // paragraphs of a notation source are reflowed
  bool expand_tabs = false;       // TABs of a notation source go to tab stops
  std::optional<int> width;       // the width paragraphs are laid out in
  std::optional<uint8_t> status;  // ColourDefaults given on the command line
  std::optional<uint8_t> normal;
  std::optional<uint8_t> highlight;
  std::string program;           // the viewer program the copy is made from; empty: found
                                 // for the target beside the tool or on PATH (viewer_program.h)
  std::optional<Target> target;  // the machine the copy is for; empty: this one
  std::string input;  // the document source ("-": standard input), or the copy to extract from
  std::optional<std::string> output;  // "-" with --extract: the standard output
};

struct ParsedOptions {
  std::optional<EmbedOptions> options;
  std::string error;  // a one-line usage complaint
};

ParsedOptions ParseEmbedOptions(const std::vector<std::string>& arguments);

// How the options read SOURCE: Markdown by --markdown or the name, else the notation.
SourceForm FormOf(const EmbedOptions& options);

extern const char* const kEmbedUsage;

}  // namespace tools
