// The DocumentImage block in a program file: its layout as the author tool writes it, the
// search for its marker, reading it back, and the source stored after the program.
#include <gtest/gtest.h>

#include <string>

#include "tools/document_source/image_block.h"
#include "tools/document_source/source_reader.h"
#include "tools/document_source/stored_source.h"

namespace {

// The size is passed along because the block holds zero bytes, such as the high byte of a short
// length, where a plain C string would end.
std::string BlockBytes(const tools::Document& document) {
  const tools::ImageBlock block = tools::BuildImageBlock(document);
  return std::string(reinterpret_cast<const char*>(block.data()), block.size());
}

TEST(ImageBlock, LayoutOfTheBlock) {
  // 30011 is 8 bytes ahead of the text, 30000 for the text and 3 colours; the 12 bytes of text
  // leave 29988 spaces, and the colours start at 8 + 30000 = 30008.
  const std::string block = BlockBytes({"pTitle\rLine\r", {0x1F, 0x70, 0x71}});
  ASSERT_EQ(block.size(), 30011u);
  EXPECT_EQ(block.substr(0, 8), std::string("\x0D\x00\x05ZZZZZ", 8));  // DocLength 13 = 12 + 1
  EXPECT_EQ(block.substr(8, 12), "pTitle\rLine\r");
  EXPECT_EQ(block.substr(20, 29988), std::string(29988, ' '));  // the byte after the CR too
  EXPECT_EQ(block.substr(30008), "\x1F\x70\x71");
  // 29998 letters and the CR make 29999 bytes, so the length is 30000 = 0x7530, stored low byte
  // first.
  const std::string longest = BlockBytes({std::string(29998, 'a') + "\r", {}});
  EXPECT_EQ(longest.substr(0, 2), "\x30\x75");  // 30000
}

TEST(ImageBlock, FoundOnlyWhenThereIsExactlyOneWholeBlock) {
  const std::string block = BlockBytes({"x\r", {}});
  const std::string program = "head" + block + "tail";
  const tools::BlockPlace found = tools::LocateBlock(program);
  ASSERT_TRUE(found.block_offset);
  // The offset is that of the length field, where the block starts, and not that of the marker
  // behind it.
  EXPECT_EQ(*found.block_offset, 4u);

  // The first case has the five letters without the byte 5 that stands before them in a block, so
  // the letters alone must not count as a marker.
  const struct {
    std::string program;
    std::string says;
  } refused[] = {
      {"no block here, only ZZZZZ", "not a Nolvex program: it holds no document block"},
      {"a" + block + block, "more than one document block"},
      {"head" + block.substr(0, 1000), "cut short"},
      {block.substr(1), "cut short"},  // the marker too near the start for DocLength
  };
  for (const auto& c : refused) {
    const tools::BlockPlace place = tools::LocateBlock(c.program);
    EXPECT_FALSE(place.block_offset) << c.says;
    EXPECT_NE(place.error.find(c.says), std::string::npos) << place.error;
  }
}

TEST(ImageBlock, ReadBackAndDamagedLengths) {
  const tools::Document document{"#T\rline\r", {0x4E, 0x07, 0x0E}};
  // One byte in front puts the block at offset 1, so the length field is bytes 1 and 2 of the
  // program.
  std::string program = "x";
  program += BlockBytes(document);
  const tools::BlockContents back = tools::ReadImageBlock(program, 1);
  ASSERT_TRUE(back.document) << back.error;
  EXPECT_EQ(*back.document, document);
  // The values just below and just above the range, and the largest that two bytes hold. Only the
  // length changes, so the refusal must come from it: 30001 = 0x7531 goes in as 0x31, 0x75.
  for (uint16_t length : {0, 30001, 65535}) {
    std::string damaged = program;
    damaged[1] = static_cast<char>(length & 0xFF);
    damaged[2] = static_cast<char>(length >> 8);
    const tools::BlockContents contents = tools::ReadImageBlock(damaged, 1);
    EXPECT_FALSE(contents.document) << length;
    EXPECT_NE(contents.error.find("outside 1 to 30000"), std::string::npos) << contents.error;
  }
}

TEST(StoredSource, TrailerComesOffAgain) {
  const std::string file =
      "PROGRAM" + std::string("#title: x\n") + tools::StoredSourceTrailer("#title: x\n");
  const tools::SplitFile split = tools::SplitStoredSource(file);
  EXPECT_EQ(split.program, "PROGRAM");
  ASSERT_TRUE(split.source);
  EXPECT_EQ(*split.source, "#title: x\n");
  // A file without a trailer, or whose length field points before the file, is all program.
  EXPECT_FALSE(tools::SplitStoredSource("PROGRAM").source);
  std::string lying = file;
  // The 8-byte length stands just before the last 16 bytes, and this is its last byte; the length
  // then exceeds the 17 bytes ahead of the trailer.
  lying[file.size() - 16 - 8 + 7] = '\x7F';
  EXPECT_FALSE(tools::SplitStoredSource(lying).source);

  // A source read in another form carries its form's words after it.
  const std::string markdown = "# Title\n";
  const std::string with_form =
      "PROGRAM" + markdown + tools::StoredSourceTrailer(markdown, "markdown");
  const tools::SplitFile form_split = tools::SplitStoredSource(with_form);
  EXPECT_EQ(form_split.program, "PROGRAM");
  // Comparing the optional itself also fails when it is empty, so no check is needed first.
  EXPECT_EQ(form_split.source, markdown);
  EXPECT_EQ(form_split.form_words, "markdown");
  std::string long_words = with_form;
  long_words[with_form.size() - 16 - 2] = '\x7F';
  // Damage to the part about the form must cost the source too, not just the form's words.
  EXPECT_FALSE(tools::SplitStoredSource(long_words).source);
}

// A setting already there is replaced in its place, and a missing one goes in after the last
// setting, or ahead of the body when there is none.
TEST(StoredSource, ColourSettingsFollowTheOptions) {
  const tools::ColourDefaults colours{0x4E, 0x70, 0x0E};
  const struct {
    std::string source, expected;
  } cases[] = {
      {"#title: T\n#status: 1F\nbody\n", "#title: T\n#status: 4E\n#highlight: 0E\nbody\n"},
      {"#status: 4E\n#normal: 70\n#highlight: 0E\nbody\n",
       "#status: 4E\n#normal: 70\n#highlight: 0E\nbody\n"},
      {"body\n", "#status: 4E\n#highlight: 0E\nbody\n"},
      {"#title: T", "#title: T\n#status: 4E\n#highlight: 0E"},  // no LF added at the end
      {"#title: T\n#normal: 70", "#title: T\n#normal: 70\n#status: 4E\n#highlight: 0E"},
  };
  for (const auto& c : cases) {
    const std::string changed = tools::WithColourSettings(c.source, colours);
    EXPECT_EQ(changed, c.expected);
    // Reading back covers the cases without a #normal line: the reader must then supply 0x70
    // itself.
    EXPECT_EQ(tools::ReadSource(changed).document->colours, colours);
  }
}

}  // namespace
