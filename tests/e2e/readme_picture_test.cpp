// The README's picture of the first screen must be the screen the built program shows. When
// the program or the guide changes, scripts/update-picture.sh draws it again from a real run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/screen_picture.h"

namespace e2e {
namespace {

const std::string kPicturePath = std::string(NOLVEX_SOURCE_DIR) + "/docs/first-screen.svg";

TEST(ReadmePicture, ShowsTheProgramsFirstScreen) {
  SessionOptions options;
  options.program = NOLVEX_BINARY;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  const std::string picture = ScreenPicture(session, 80);
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);

  if (const char* update = std::getenv("NOLVEX_UPDATE_PICTURE");
      update && std::string(update) == "1") {
    std::ofstream(kPicturePath, std::ios::binary) << picture;
  }
  std::ifstream in(kPicturePath, std::ios::binary);
  std::ostringstream committed;
  committed << in.rdbuf();
  EXPECT_TRUE(committed.str() == picture)
      << kPicturePath << " is not the program's first screen; run scripts/update-picture.sh";
}

}  // namespace
}  // namespace e2e
