// Menu picks: a visible digit 1..9 in the text, tied through a PickMarker (byte 15) to the
// number of the line to show. Digit keys follow picks on the screen, Alt-1..Alt-9 the first
// nine picks of the document, Alt-0 returns to the main menu. Positions are 1-based.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace viewer {

// True when the document's first 99 lines hold at least one PickMarker.
inline bool HasMenuPicks(const Globals& globals) { return globals.PickCount > 0; }

// Follows the first pick on the screen whose digit is LastKey; no pick, nothing done.
void FollowDigitPick(ViewerState& state);
// n = 1..9 follows the n-th PickMarker of the document; n = 0 shows the main menu's page.
void SelectPick(ViewerState& state, uint8_t pick);
// The position of the PickMarker that makes the digit at the position a menu pick (style
// codes may stand between them), or 0 when the digit is no pick.
uint16_t MarkerOfPickDigit(const ViewerState& state, uint32_t digit_position);
// Shows the line whose number stands behind the marker on the first text row; an invalid
// number beeps and shows "Invalid line number", leaving the page as it was.
void GotoMarkerLine(ViewerState& state, uint16_t marker_position);

// What the picks lead to, without drawing, for the line mode as for the page:
// the line number behind a marker (1..LineCount), or 0 for an invalid one;
uint16_t MarkerTargetLine(const ViewerState& state, uint16_t marker_position);
// the marker of the first pick with the digit on the page (the text rows' lines), or 0;
uint16_t PickMarkerOnPage(const ViewerState& state, uint8_t digit);
// the line that Alt-0 puts on the first text row, or 0 when Alt-0 does nothing.
uint16_t MainMenuTopLine(const ViewerState& state);
// The bell and "Invalid line number".
void ReportInvalidLineNumber(ViewerState& state);

}  // namespace viewer
