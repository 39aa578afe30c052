// Options of nolvex-embed. Everything is checked here, so that a bad command line never
// leaves a file behind.
#include "tools/embed/embed_options.h"

#include <charconv>

#include "tools/document_source/source_form.h"
#include "tools/document_source/source_reader.h"

namespace tools {

// Turns the command line into an EmbedOptions or a single complaint, without opening a file. One
// pass over the arguments records flags, values and file names; the checks on how they combine
// come after it, so the order in which options are given does not matter to them. Extracting is
// settled first, then viewing, and what remains is making a copy. The last two end in Checked,
// which uses FormOf to see how the source will be read, and FormOf needs the input name to be set
// by then.
const char* const kEmbedUsage =
    "usage: nolvex-embed [--raw | --markdown | --wrap] [--expand-tabs] [--width N]\n"
    "                    [--fold] [--status HH] [--normal HH] [--highlight HH]\n"
    "                    [--target TARGET | --program VIEWER] SOURCE -o OUTPUT\n"
    "       nolvex-embed --view SOURCE [--program VIEWER] [the source and colour\n"
    "                    options]\n"
    "       nolvex-embed --extract COPY [--raw | --text] [-o FILE]\n"
    "       nolvex-embed --help | --version\n"
    "\n"
    "Makes OUTPUT, a copy of the viewer program VIEWER that shows the document\n"
    "SOURCE, shows SOURCE in this terminal as a copy would, or prints the document\n"
    "of COPY back as source. SOURCE is the notation, or Markdown; \"-\" is the\n"
    "standard input.\n"
    "\n"
    "  --target TARGET   the machine the copy is for: linux-x86_64, linux-aarch64,\n"
    "                    windows-x86_64 (the Windows console) or web (one HTML\n"
    "                    page for a browser); by default this machine. Its viewer\n"
    "                    is looked for beside nolvex-embed, then in ../lib/nolvex\n"
    "                    from there, then the same from each folder of PATH\n"
    "  --program VIEWER  the viewer program (nolvex, or any copy of it, for any\n"
    "                    target) to copy instead\n"
    "  -o, --output FILE the file to write; a file is written whole or not at all\n"
    "                    (with --extract, \"-\" is the standard output, and a device\n"
    "                    or FIFO is written straight into); a copy goes only to a\n"
    "                    regular file, never to the one standard output or error\n"
    "                    goes to; a file you may not write (read-only, or another\n"
    "                    user's) is refused and left as it is, as cp refuses it\n"
    "  --raw             SOURCE is raw document bytes (code page 437, CR line\n"
    "                    ends); with --extract, write the raw bytes instead of\n"
    "                    source\n"
    "  --markdown        SOURCE is Markdown (CommonMark with GitHub's tables), as a\n"
    "                    name ending in .md or .markdown says by itself\n"
    "  --wrap            reflow the paragraphs of SOURCE (lines between blank\n"
    "                    lines) to the width; a line that begins with a space or\n"
    "                    holds a TAB keeps its breaks, a list item its own lines\n"
    "  --expand-tabs     each TAB of SOURCE becomes the spaces to the next multiple\n"
    "                    of 8 columns\n"
    "  --width N         lay paragraphs out in N columns, 20 to 80 (default 80),\n"
    "                    with --wrap or Markdown\n"
    "  --fold            a character without a code page 437 form becomes its\n"
    "                    nearest one (dashes to -, curly quotes to straight ones,\n"
    "                    ... )\n"
    "  --status HH       status line attribute, two hex digits (default 1F)\n"
    "  --normal HH       text attribute (default 70)\n"
    "  --highlight HH    emphasis attribute (default 71)\n"
    "  --view SOURCE     make a temporary copy, run it in this terminal, remove\n"
    "                    it; the exit status is the copy's\n"
    "  --extract COPY    print the document of COPY as source (to FILE with -o)\n"
    "  --text            with --extract, the document as its reader sees it, in\n"
    "                    UTF-8\n"
    "\n"
    "The colour options override the source's #status, #normal and #highlight\n"
    "settings. Every error of SOURCE is reported, in line order, as\n"
    "FILE:LINE:COLUMN: error: ...\n"
    "\n"
    "Exit status: 0 when done; 1 when the tool refuses or a file cannot be read or\n"
    "written (the reasons on the standard error); 2 for a wrong command line; with\n"
    "--view, the copy's own.\n"
    "\n"
    "See nolvex-embed(1) and the \"Document format\" section of the README.\n";

namespace {

// A result without options is what tells the caller that parsing failed; main then prints the
// message and exits with 2.
ParsedOptions Complaint(std::string message) { return {std::nullopt, std::move(message)}; }

// "-" alone is the standard input, a file name like any other.
bool LooksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

// What can be told only once the source's name is known.
ParsedOptions Checked(const EmbedOptions& options) {
  // Markdown can follow from the file name alone, so the kind is asked of FormOf instead of being
  // read from options.markdown: --wrap with notes.md is refused just as --wrap with --markdown is.
  const SourceForm form = FormOf(options);
  if (form.kind == SourceKind::kMarkdown && form.wrap)
    return Complaint("--wrap is for the notation: a Markdown source is always laid out");
  // Without paragraphs to lay out, a width would have no effect, so it is refused instead of being
  // silently ignored.
  if (options.width && form.kind != SourceKind::kMarkdown && !form.wrap)
    return Complaint("--width goes with --wrap or a Markdown source");
  return {options, {}};
}

}  // namespace

ParsedOptions ParseEmbedOptions(const std::vector<std::string>& arguments) {
  EmbedOptions options;
  std::vector<std::string> positional;
  // Kept apart from options.action, which can hold only one command, so that giving both can be
  // noticed after the loop.
  bool extract = false;
  bool view = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes the next argument whatever it looks like and moves i past it: "-o --raw" names a file
    // called --raw. At the end of the line it returns nothing and i stays. For an option given
    // twice, the later value replaces the earlier one.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    // Answers at once, so whatever comes after --help is not looked at, while a mistake before it
    // has already been returned as a complaint.
    if (argument == "--help" || argument == "-h") {
      options.action = EmbedAction::kHelp;
      return {options, {}};
    }
    if (argument == "--version") {
      options.action = EmbedAction::kVersion;
      return {options, {}};
    }
    if (argument == "--raw") {
      options.raw = true;
    } else if (argument == "--markdown") {
      options.markdown = true;
    } else if (argument == "--wrap") {
      options.wrap = true;
    } else if (argument == "--expand-tabs") {
      options.expand_tabs = true;
    } else if (argument == "--width") {
      const auto text = value();
      int width = 0;
      // A missing value is given an error code of its own, so that one test below covers it
      // together with text that is not a number.
      const auto [end, error] =
          text ? std::from_chars(text->data(), text->data() + text->size(), width)
               : std::from_chars_result{nullptr, std::errc::invalid_argument};
      // text is tested first because the later parts dereference it. The end test refuses trailing
      // characters: "40x" parses as 40 but stops before the x. A number too large for int comes
      // back as an error, and one such as 19 or 81 fails the range.
      if (!text || error != std::errc() || end != text->data() + text->size() ||
          width < kLeastWidth || width > kMaxLineColumns) {
        return Complaint("--width takes a number of columns from 20 to 80" +
                         (text ? ", not '" + *text + "'" : std::string()));
      }
      options.width = width;
    } else if (argument == "--fold") {
      options.fold = true;
    } else if (argument == "--text") {
      options.text = true;
    } else if (argument == "--status" || argument == "--normal" || argument == "--highlight") {
      const auto text = value();
      if (!text) return Complaint(argument + " needs an attribute, two hex digits such as 1F");
      // The missing value was answered above, so a failure here means text that is not a hex byte,
      // and the complaint can quote it.
      const auto byte = ParseHexByte(*text);
      if (!byte)
        return Complaint(argument + " takes two hex digits such as 1F, not '" + *text + "'");
      (argument == "--status"   ? options.status
       : argument == "--normal" ? options.normal
                                : options.highlight) = byte;
    } else if (argument == "--program") {
      const auto text = value();
      if (!text) return Complaint("--program needs the viewer program to copy");
      options.program = *text;
    } else if (argument == "--target") {
      const auto text = value();
      if (!text) return Complaint("--target needs a target: " + TargetNames());
      // An unknown name leaves the target empty, which the next line tells apart from a --target
      // that was never given.
      options.target = TargetNamed(*text);
      if (!options.target)
        return Complaint("unknown target '" + *text + "'; the targets are " + TargetNames());
    } else if (argument == "-o" || argument == "--output") {
      const auto text = value();
      if (!text) return Complaint(argument + " needs a file name");
      options.output = *text;
    } else if (argument == "--extract" || argument == "--view") {
      (argument == "--extract" ? extract : view) = true;
      // Its file follows it, or comes after options given first: --view --fold manual.nvx.
      if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1]))
        positional.push_back(arguments[++i]);
    } else if (argument == "--") {
      // Everything after "--" is a file name, even when it begins with a dash, so the loop ends
      // here. This is how a source called -notes.nvx can be given.
      positional.insert(positional.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        arguments.end());
      break;
    } else if (LooksLikeOption(argument)) {
      // Has to come after all the known options, as each of them looks like an option too. A lone
      // "-" gets past it and is taken as a file name below.
      return Complaint("unknown option " + argument);
    } else {
      positional.push_back(argument);
    }
  }
  if (extract && view) return Complaint("--extract and --view are two different commands");
  // This branch returns before the checks for copies, so an output that is missing or "-" is
  // accepted here; ExtractDocument sends both to the standard output.
  if (extract) {
    options.action = EmbedAction::kExtract;
    if (positional.empty()) return Complaint("--extract needs the copy to read");
    if (positional.size() > 1)
      return Complaint("--extract takes one copy; unexpected " + positional[1]);
    options.input = positional[0];
    // How the source was read is stored in the copy itself, and its colours are in its block, so
    // these options would have nothing to act on.
    if (!options.program.empty() || options.target || options.status || options.normal ||
        options.highlight || options.fold || options.markdown || options.wrap ||
        options.expand_tabs || options.width) {
      return Complaint(
          "--extract takes no --program, --target, source or colour options: it reads a copy of"
          " any target, in the form its source was read");
    }
    if (options.raw && options.text)
      return Complaint("--raw and --text are two different outputs; give one");
    // Checked is skipped on purpose of order: the input is a copy, and its name says nothing about
    // the kind of source inside.
    return {options, {}};
  }
  // From here on the command is a view or a new copy.
  if (options.text) return Complaint("--text goes with --extract");
  // Raw bytes are not parsed into paragraphs, so there is nothing for a layout option to work on.
  // In an extraction --raw chooses the output instead, which is why this test stands after that
  // branch.
  if (options.raw && (options.markdown || options.wrap || options.expand_tabs || options.width))
    return Complaint(
        "--raw takes the document's bytes as they are: no --markdown, --wrap, "
        "--expand-tabs or --width");
  // main looks for a viewer by target only when program is empty, so with both given the target
  // would go unused.
  if (options.target && !options.program.empty())
    return Complaint("--target and --program both choose the viewer; give one");
  if (view) {
    options.action = EmbedAction::kView;
    if (options.output) return Complaint("--view writes no file; -o goes with a copy to keep");
    if (positional.empty()) return Complaint("--view needs the document SOURCE to show");
    if (positional.size() > 1) return Complaint("--view shows one SOURCE");
    // Naming this machine's own target is allowed, as it changes nothing.
    if (options.target && *options.target != HostTarget()) {
      return Complaint("--view runs the copy in this terminal, so its target is this machine's, " +
                       std::string(TargetName(HostTarget())));
    }
    // Must be set before Checked, which looks at the name's ending.
    options.input = positional[0];
    return Checked(options);
  }
  if (positional.size() != 1)
    return Complaint(positional.empty() ? "the document SOURCE is missing"
                                        : "more than one SOURCE given");
  // MakeCopy dereferences the output without testing it, so a copy must not get past this point
  // without one.
  if (!options.output) return Complaint("-o OUTPUT is missing: the copy to write");
  if (*options.output == "-")
    return Complaint(
        "a copy is a program file and cannot go to the standard output; name it with -o");
  options.input = positional[0];
  return Checked(options);
}

// --raw outweighs the file name: notes.md with --raw is not taken as Markdown, while without it
// the ending is enough. A width that was not given becomes the full line, kMaxLineColumns.
SourceForm FormOf(const EmbedOptions& options) {
  SourceForm form;
  if (options.markdown || (!options.raw && IsMarkdownName(options.input)))
    form.kind = SourceKind::kMarkdown;
  form.wrap = options.wrap;
  form.expand_tabs = options.expand_tabs;
  form.width = options.width.value_or(kMaxLineColumns);
  if (form.kind == SourceKind::kMarkdown) {
    // Only a Markdown form carries the colour options. For the notation they stay out of the form,
    // even when the command line gives them.
    form.status = options.status, form.normal = options.normal, form.highlight = options.highlight;
  }
  return form;
}

}  // namespace tools
