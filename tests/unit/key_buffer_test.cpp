// The keyboard buffer every machine queues its input in: keys whole or not at all, pointer
// events behind the key bytes that came before them, and the room made for an Esc.
#include <gtest/gtest.h>

#include "platform/key_buffer.h"

namespace {

using platform::KeyBuffer;
using platform::PointerAction;
using platform::PointerEvent;

TEST(KeyBuffer, DroppingTheKeysLetsThePointerEventsBehindThemBeTaken) {
  KeyBuffer buffer;
  const uint8_t letter = 'a', esc = 27, extended_27[2] = {0, 27};
  EXPECT_TRUE(buffer.PushKey(extended_27, 2));
  EXPECT_FALSE(buffer.EscQueued());  // a scan code 27 is no Esc
  EXPECT_TRUE(buffer.PushPointer({PointerAction::kWheelUp, 0, 3, 4}));
  EXPECT_FALSE(buffer.TakePointerEvent());
  buffer.DropKeys();
  EXPECT_FALSE(buffer.HasKeyByte());
  EXPECT_EQ(buffer.TakePointerEvent(), (PointerEvent{PointerAction::kWheelUp, 0, 3, 4}));
  EXPECT_TRUE(buffer.PushKey(&letter, 1));
  EXPECT_TRUE(buffer.PushKey(&esc, 1));
  EXPECT_TRUE(buffer.EscQueued());
  EXPECT_EQ(buffer.PopKeyByte(), 'a');
}

TEST(KeyBuffer, AFullPointerQueueDropsTheEvent) {
  KeyBuffer buffer;
  for (std::size_t i = 0; i < KeyBuffer::kPointerEvents; ++i)
    EXPECT_TRUE(buffer.PushPointer({PointerAction::kPress, 0, static_cast<int>(i) + 1, 1}));
  EXPECT_FALSE(buffer.PushPointer({PointerAction::kPress, 0, 99, 1}));
  for (std::size_t i = 0; i < KeyBuffer::kPointerEvents; ++i)
    EXPECT_EQ(buffer.TakePointerEvent()->column, static_cast<int>(i) + 1);
  EXPECT_FALSE(buffer.TakePointerEvent());
}

}  // namespace
