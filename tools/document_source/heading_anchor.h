// Heading anchors named as GitHub names them, so that a link an author wrote for GitHub
// (`[copies](#making-a-copy)`) finds its heading here too: the heading's text in lower case,
// without the characters that are neither letters, digits, '_', '-' nor spaces, each space
// a '-'; a name taken already gets -1, -2... Letters and their lower case are known for the
// Latin, Greek and Cyrillic alphabets, which hold every letter code page 437 has.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tools {

std::string GitHubAnchor(std::string_view heading_text);

// The anchors of one document's headings, each name given once.
class HeadingAnchors {
 public:
  std::string Add(std::string_view heading_text);

 private:
  std::map<std::string, int, std::less<>> uses_;
};

// A link's address as the name of an anchor in this document: "#name" with its %-escapes
// undone; empty for any other address.
std::string LinkedAnchor(std::string_view address);

}  // namespace tools
