// Recorded console input events as the program takes them: the mouse's buttons, drags and
// wheel as pointer events, the window's sizes as new sizes, and both beside the key bytes.
// (Under wine no mouse or size event reaches a program, so these paths are held here.)
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/windows/console_input.h"

namespace {

using platform::PointerAction;
using platform::PointerEvent;
using platform::ScreenSize;
using windows::ConsoleInput;
using windows::ConsoleMouseEvent;

constexpr ScreenSize kWindow{25, 80};

uint32_t WheelTurn(int16_t delta) {
  return static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16;
}

std::vector<PointerEvent> TakeAll(ConsoleInput& input) {
  std::vector<PointerEvent> events;
  while (const auto event = input.TakePointerEvent()) events.push_back(*event);
  return events;
}

TEST(ConsoleInput, MouseEventsAsPointerEvents) {
  struct Case {
    const char* what;
    std::vector<ConsoleMouseEvent> recorded;
    std::vector<PointerEvent> expected;
  } cases[] = {
      {"a left click, its cell counted from 1",
       {{4, 2, windows::kLeftButton, 0}, {4, 2, 0, 0}},
       {{PointerAction::kPress, 0, 5, 3}, {PointerAction::kRelease, 0, 5, 3}}},
      {"the right and middle buttons",
       {{0, 0, windows::kRightButton, 0},
        {0, 0, windows::kRightButton | windows::kMiddleButton, 0},
        {0, 0, 0, 0}},
       {{PointerAction::kPress, 2, 1, 1},
        {PointerAction::kPress, 1, 1, 1},
        {PointerAction::kRelease, 1, 1, 1},
        {PointerAction::kRelease, 2, 1, 1}}},
      {"a drag with the button held, a move without none",
       {{1, 1, 0, windows::kMouseMoved},
        {1, 1, windows::kLeftButton, 0},
        {9, 4, windows::kLeftButton, windows::kMouseMoved},
        {9, 4, 0, 0}},
       {{PointerAction::kPress, 0, 2, 2},
        {PointerAction::kDrag, 0, 10, 5},
        {PointerAction::kRelease, 0, 10, 5}}},
      {"a button pressed as the mouse moves is a press",
       {{3, 3, windows::kLeftButton, windows::kMouseMoved}},
       {{PointerAction::kPress, 0, 4, 4}}},
      {"a double click's second press",
       {{2, 2, windows::kLeftButton, 0},
        {2, 2, 0, 0},
        {2, 2, windows::kLeftButton, windows::kDoubleClick}},
       {{PointerAction::kPress, 0, 3, 3},
        {PointerAction::kRelease, 0, 3, 3},
        {PointerAction::kPress, 0, 3, 3}}},
      {"the wheel, away and towards the reader; sideways is nothing",
       {{7, 8, WheelTurn(120), windows::kMouseWheeled},
        {7, 8, WheelTurn(-120), windows::kMouseWheeled},
        {7, 8, WheelTurn(120), windows::kMouseHorizontalWheeled}},
       {{PointerAction::kWheelUp, 0, 8, 9}, {PointerAction::kWheelDown, 0, 8, 9}}},
      {"the wheel turned with a button held is no press",
       {{0, 0, WheelTurn(-120) | windows::kLeftButton, windows::kMouseWheeled}},
       {{PointerAction::kWheelDown, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    ConsoleInput input(kWindow);
    for (const ConsoleMouseEvent& event : c.recorded) input.TakeMouse(event);
    EXPECT_EQ(TakeAll(input), c.expected) << c.what;
  }
}

TEST(ConsoleInput, PointerEventsWaitBehindTheKeysBeforeThem) {
  ConsoleInput input(kWindow);
  input.TakeMouse({0, 0, windows::kLeftButton, 0});  // before any key
  input.TakeKey({true, windows::vk::kDown, 0, 0});
  input.TakeMouse({5, 5, 0, 0});  // after the key's two bytes
  EXPECT_TRUE(input.TakeNews());
  EXPECT_FALSE(input.TakeNews());
  EXPECT_EQ(input.PopKeyByte(), 0);  // a reader of keys drops the press before it
  EXPECT_FALSE(input.TakePointerEvent());
  EXPECT_EQ(input.PopKeyByte(), 80);
  EXPECT_EQ(TakeAll(input), (std::vector<PointerEvent>{{PointerAction::kRelease, 0, 6, 6}}));

  input.TakeMouse({1, 1, windows::kLeftButton, 0});  // with no key before it: taken at once
  EXPECT_EQ(TakeAll(input), (std::vector<PointerEvent>{{PointerAction::kPress, 0, 2, 2}}));
}

TEST(ConsoleInput, AFullKeyboardBufferDropsWholeKeys) {
  ConsoleInput input(kWindow);
  for (int i = 0; i < 63; ++i) input.TakeKey({true, windows::vk::kLetterA, u'a', 0});
  input.TakeKey({true, windows::vk::kUp, 0, 0});      // two bytes: no room for both
  input.TakeKey({true, windows::vk::kEscape, 0, 0});  // one byte: room
  EXPECT_TRUE(input.EscQueued());
  std::vector<uint8_t> bytes;
  while (input.HasKeyByte()) bytes.push_back(input.PopKeyByte());
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes.back(), 27);
  EXPECT_FALSE(input.EscQueued());
}

TEST(ConsoleInput, AnEscQueuedIsNoExtendedKeysScanCode) {
  ConsoleInput input(kWindow);
  input.TakeKey({true, windows::vk::kLetterA + ('[' - 'A'), 0, windows::kLeftAltPressed});
  input.TakeKey({true, windows::vk::kUp, 0, 0});
  EXPECT_FALSE(input.EscQueued());
  input.TakeKey({true, windows::vk::kEscape, 0, 0});
  EXPECT_TRUE(input.EscQueued());
}

TEST(ConsoleInput, TheWindowsSizesAsNewSizes) {
  ConsoleInput input(kWindow);
  input.TakeWindowSize(kWindow);  // the check at the key loop's turn, nothing changed
  EXPECT_FALSE(input.TakeNewSize());
  EXPECT_FALSE(input.TakeNews());

  input.TakeWindowSize({40, 100});  // a size event
  input.TakeWindowSize({50, 120});  // and another before the program looked
  EXPECT_TRUE(input.TakeNews());
  EXPECT_EQ(input.TakeNewSize(), (ScreenSize{50, 120}));
  EXPECT_FALSE(input.TakeNewSize());  // once after each change

  input.TakeWindowSize({20, 60});  // too small for the page: still the program's to take
  EXPECT_EQ(input.TakeNewSize(), (ScreenSize{20, 60}));
  EXPECT_EQ(input.Window(), (ScreenSize{20, 60}));

  input.TakeWindowSize({20, 60}, true);  // the first frame's window, reported whatever it is
  EXPECT_EQ(input.TakeNewSize(), (ScreenSize{20, 60}));
}

TEST(ConsoleInput, TheBreakRequestIsTakenOnce) {
  ConsoleInput input(kWindow);
  input.TakeKey({true, windows::vk::kLetterA + 2, 3, windows::kRightCtrlPressed});
  EXPECT_FALSE(input.HasKeyByte());
  EXPECT_TRUE(input.BreakRequested());
  EXPECT_TRUE(input.TakeBreak());
  EXPECT_FALSE(input.TakeBreak());
}

}  // namespace
