/*
 * Walks the print dialog by waiting for each question to show before sending its keys. The answers
 * are chained with &&, so the first question that does not appear within the default wait ends the
 * walk as false, and no later key is sent.
 */
#include "tests/e2e/print_steps.h"

#include <string>

namespace e2e {

bool Answer(PtySession& session, std::string_view question, std::string_view keys) {
  if (!session.WaitForText(question)) return false;
  session.Send(keys);
  return true;
}

bool StartExport(PtySession& session, std::string_view name) {
  return Answer(session, "<P>rint", "P") && Answer(session, "<P>rinter or <F>ile ?", "F") &&
         Answer(session, "<W>hole manuscript ?", "W") &&
         Answer(session, "Send special style characters to file ? (Y/N)", "Y") &&
         Answer(session, "Send to file: OUTFILE", std::string(name) + "\r");
}

// Unlike the name in StartExport, page_length gets no "\r" added here.
bool PrintWholeDocument(PtySession& session, std::string_view epson_codes,
                        std::string_view page_length) {
  return Answer(session, "<P>rint", "P") && Answer(session, "<P>rinter or <F>ile ?", "P") &&
         Answer(session, "<W>hole manuscript ?", "W") &&
         Answer(session, "Printing page length:  66", page_length) &&
         Answer(session, "Pause after each page ? (Y/N)", "N") &&
         Answer(session, "Send standard Epson printer codes ? (Y/N)", epson_codes);
}

}  // namespace e2e
