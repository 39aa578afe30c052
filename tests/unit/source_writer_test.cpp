// Document bytes written as source and read back: canonical sources come back as written,
// and every byte a line can hold survives source form.
#include <gtest/gtest.h>

#include <string>

#include "tools/document_source/source_reader.h"
#include "tools/document_source/source_writer.h"

namespace {

tools::Document Read(const std::string& source) {
  const tools::SourceResult result = tools::ReadSource(source);
  EXPECT_TRUE(result.errors.Empty()) << result.errors.Shown().front().message;
  return result.document.value_or(tools::Document{});
}

TEST(SourceWriter, CanonicalSourcesComeBackAsWritten) {
  const std::string sources[] = {
      "",
      "no title\n\n\tTabbed line\n",
      "#title: A title ♥ {{x} ☼\n#kind: f\nMenu: {b}1{/b}{->3} and 2{->00012}\n\nThe end\n",
      "#title: \n#kind: p\n#status: 4E\n#normal: 07\n#highlight: 0E\n{u}u{/u} {i}i{/i} {{ }\n",
      "#title: T\n{}#kind: f is a line of the text\n",
      "#title: T\n{}#note: any name and a colon begin a header line\n",
      "#title: glyphs\n☺☻•◘◙♂♀♫↕‼¶§▬↨↑↓→←∟↔▲▼⌂ é─┼╬█ {x00} lone{x0F} {x0F}x\n",
  };
  for (const std::string& source : sources) EXPECT_EQ(tools::WriteSource(Read(source)), source);
}

TEST(SourceWriter, EveryByteOfALineSurvivesSourceForm) {
  // All 255 bytes but CR, in lines narrow enough to pass, a title holding them as well.
  std::string text = "f";
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != 13) text += static_cast<char>(byte);
  }
  text += '\r';
  int in_line = 0;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 13) continue;
    text += static_cast<char>(byte);
    if (++in_line == 60) text += '\r', in_line = 0;
  }
  text +=
      "\r\x0F"
      "000123456789\r\x0F\r";  // a long target, and a marker that ends its line
  const tools::Document document{text, {0x00, 0xFF, 0x8F}};
  const std::string source = tools::WriteSource(document);
  const tools::SourceResult back = tools::ReadSource(source);
  ASSERT_TRUE(back.errors.Empty()) << back.errors.Shown().front().message << "\n" << source;
  EXPECT_EQ(*back.document, document);
}

TEST(SourceWriter, AnchorsComeOutAsLineNumbers) {
  EXPECT_EQ(tools::WriteSource(Read("{#top}Top 1{->#end}\n{#end}End 1{->#top}\n")),
            "Top 1{->2}\nEnd 1{->1}\n");
}

}  // namespace
