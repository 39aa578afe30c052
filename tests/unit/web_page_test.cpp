// The web viewer's page format: base64, and the two data blocks nolvex-embed rewrites.
#include "tools/embed/web_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks base64 encoding and decoding by themselves first, then the reading and rewriting of a
// page that holds two base64 blocks. Page builds the expected file by hand and puts its arguments
// between the block marks unencoded, so a case can pass either good base64 or damaged text. The
// same helper gives the bytes that WriteWebPage must reproduce exactly, markup around the blocks
// included.
TEST(WebPage, Base64RoundTripsEveryLengthAndRefusesBadText) {
  std::string bytes;
  for (int i = 0; i < 70; ++i) {
    // Checking before appending covers lengths 0 to 69, the empty string included.
    EXPECT_EQ(tools::DecodeBase64(tools::EncodeBase64(bytes)), bytes) << bytes.size();
    bytes += static_cast<char>(i * 37);
  }
  EXPECT_EQ(tools::EncodeBase64("Man"), "TWFu");
  EXPECT_EQ(tools::EncodeBase64("Ma"), "TWE=");
  EXPECT_EQ(tools::DecodeBase64(" TW\nE= "), "Ma");
  // In order: a length that is no multiple of four, padding before a digit, a lone digit (6 bits,
  // less than a byte), a character outside the alphabet, and data after padding.
  for (const char* bad : {"TWF", "TW=u", "T===", "TWE*", "TWE=TWE="})
    EXPECT_FALSE(tools::DecodeBase64(bad)) << bad;
}

// The explicit length keeps the zero bytes; built from the bare literal, the string would end at
// the first one and be empty.
const std::string kWasm("\0asm\1\0\0\0 block here", 19);

std::string Page(const std::string& wasm_text, const std::string& source_text) {
  return "<html>" + std::string(tools::kWasmBlockOpen) + wasm_text +
         std::string(tools::kDataBlockClose) + "<p>between</p>" +
         std::string(tools::kSourceBlockOpen) + source_text + std::string(tools::kDataBlockClose) +
         "<script>code</script></html>";
}

TEST(WebPage, ReadsAndWritesOnlyTheTwoBlocks) {
  const std::string file = Page(tools::EncodeBase64(kWasm), "");
  ASSERT_TRUE(tools::IsWebPage(file));
  const tools::WebPageRead read = tools::ReadWebPage(file);
  ASSERT_TRUE(read.page) << read.error;
  EXPECT_EQ(read.page->wasm, kWasm);
  EXPECT_EQ(read.page->stored, "");
  EXPECT_EQ(tools::WriteWebPage(*read.page, kWasm, ""), file);

  // The source holds a closing tag on purpose: base64 has no '<', so the stored text cannot end
  // its block early.
  const std::string rewritten = tools::WriteWebPage(*read.page, kWasm, "source </script>");
  EXPECT_EQ(rewritten, Page(tools::EncodeBase64(kWasm), tools::EncodeBase64("source </script>")));
  EXPECT_EQ(tools::ReadWebPage(rewritten).page->stored, "source </script>");
}

TEST(WebPage, ADamagedOrMissingBlockIsSaid) {
  EXPECT_FALSE(tools::IsWebPage("<html>no viewer</html>"));
  const struct {
    std::string file;
    const char* error;
  } cases[] = {
      {Page("!!" + tools::EncodeBase64(kWasm), ""), "WebAssembly block is damaged"},
      {Page(tools::EncodeBase64("not wasm"), ""), "WebAssembly block is damaged"},
      {Page(tools::EncodeBase64(kWasm), "%%"), "source block is damaged"},
      {"<html>" + std::string(tools::kWasmBlockOpen) + tools::EncodeBase64(kWasm) + "</script>",
       "no block for the document's source"},
  };
  for (const auto& c : cases) {
    const tools::WebPageRead read = tools::ReadWebPage(c.file);
    EXPECT_FALSE(read.page);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

}  // namespace
