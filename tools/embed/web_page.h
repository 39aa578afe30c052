// The web viewer's file format: one HTML page that holds its WebAssembly as base64 in a data
// block (a script element of type application/octet-stream, which the browser never runs or
// shows), and a copy's stored source as base64 in a second one, laid out as an executable's
// trailer is (stored_source.h). The DocumentImage block is
// found by its marker inside the decoded WebAssembly, as in an executable; writing a page
// again changes only the two data blocks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tools {

inline constexpr std::string_view kWasmBlockOpen =
    "<script id=\"nolvex-wasm\" type=\"application/octet-stream\">";
inline constexpr std::string_view kSourceBlockOpen =
    "<script id=\"nolvex-source\" type=\"application/octet-stream\">";
inline constexpr std::string_view kDataBlockClose = "</script>";

std::string EncodeBase64(std::string_view bytes);
// Whitespace is passed over; any other byte outside the alphabet, or text not padded to
// groups of four, fails.
std::optional<std::string> DecodeBase64(std::string_view text);

// Whether the file is a web page of the viewer's: it holds the WebAssembly's data block.
bool IsWebPage(std::string_view file);

struct WebPage {
  std::string head;    // up to and with the WebAssembly block's opening tag
  std::string middle;  // from its closing tag up to and with the source block's opening tag
  std::string tail;    // from the source block's closing tag to the end
  std::string wasm;    // decoded
  std::string stored;  // the source block decoded: the source and its trailer, or nothing
};

struct WebPageRead {
  std::optional<WebPage> page;
  std::string error;
};
WebPageRead ReadWebPage(std::string_view file);

// The page with the WebAssembly and the stored source (none: an empty block) put in. A copy's
// source is stored as the page's own data, never shown: the page reads only the WebAssembly.
std::string WriteWebPage(const WebPage& page, std::string_view wasm, std::string_view stored);

}  // namespace tools
