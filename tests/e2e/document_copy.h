// A copy of the built program that shows a document of the test's own, made with
// nolvex-embed in a private temporary folder that goes away with the copy.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

class DocumentCopy {
 public:
  // The document as raw DocumentText bytes: code page 437, CR line ends, title line first;
  // the copy's file name.
  explicit DocumentCopy(std::string_view raw_text, std::string_view name = "viewer");
  ~DocumentCopy();
  DocumentCopy(const DocumentCopy&) = delete;
  DocumentCopy& operator=(const DocumentCopy&) = delete;

  bool ok() const { return ok_; }
  const std::string& program() const { return program_; }

 private:
  std::string folder_;
  std::string source_;
  std::string program_;
  bool ok_ = false;
};

}  // namespace e2e
