// The print dialog's questions answered in a session, as a reader at the keyboard answers
// them: for the print tests of every machine's viewer.
#pragma once

#include <string_view>

#include "tests/e2e/pty_session.h"

namespace e2e {

// Answers one question once it is on the screen; false when it never shows.
bool Answer(PtySession& session, std::string_view question, std::string_view keys);

// P, the file destination, the whole text, style bytes kept, and the name typed (ended by
// Enter).
bool StartExport(PtySession& session, std::string_view name);

// P, the printer, the whole text, the page length answered with page_length (kept by
// default), no pause, and the Epson codes answered with epson_codes.
bool PrintWholeDocument(PtySession& session, std::string_view epson_codes,
                        std::string_view page_length = "\r");

}  // namespace e2e
