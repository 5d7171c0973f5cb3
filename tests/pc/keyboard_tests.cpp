/*
 * Checks the key queue and the table of key names. A queued key is a character with a scan code;
 * ReadKeyCode hands out the character, or for an extended key a zero and then the scan code. With
 * nothing queued, the read turns to the front end for a key.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/services/key_names.h"
#include "pc/services/keyboard.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/test_front_end.h"

namespace {

using pc::KeyWord;

class KeyboardTest : public MachineTest {};

TEST_F(KeyboardTest, KeysComeOutInTheOrderTheyWereTyped) {
  pc::QueueKey({'a', 0x1E});
  pc::QueueKey({27, 0x01});
  EXPECT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::ReadKeyCode(), 'a');
  EXPECT_EQ(pc::ReadKeyCode(), 27);
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST_F(KeyboardTest, AnExtendedKeyGivesZeroThenItsScanCode) {
  // Character 0 marks an extended key, here up. One queued key takes two reads.
  pc::QueueKey({0, 0x48});
  EXPECT_EQ(pc::ReadKeyCode(), 0);
  EXPECT_TRUE(pc::KeyWaiting()) << "the second half is still pending";
  EXPECT_TRUE(pc::KeyWaiting()) << "asking consumes nothing";
  EXPECT_EQ(pc::ReadKeyCode(), 0x48);
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST_F(KeyboardTest, TheQueueHoldsFifteenKeysAndDropsTheRest) {
  // Offers 'a' to 't'. The first 15, up to 'o', are kept, and the later ones are dropped without
  // pushing out older keys.
  for (int i = 0; i < 20; ++i) pc::QueueKey({static_cast<uint8_t>('a' + i), 0});
  std::string read;
  while (pc::KeyWaiting()) read += static_cast<char>(pc::ReadKeyCode());
  EXPECT_EQ(read, "abcdefghijklmno");

  pc::QueueKey({'z', 0x2C});
  EXPECT_EQ(pc::ReadKeyCode(), 'z') << "room again once read";
}

TEST_F(KeyboardTest, FlushDropsEveryPendingKey) {
  for (int i = 0; i < 5; ++i) pc::QueueKey({'q', 0x10});
  pc::FlushKeyboard();
  EXPECT_FALSE(pc::KeyWaiting());
  // The queue must still take keys after a flush.
  pc::QueueKey({'w', 0x11});
  EXPECT_EQ(pc::ReadKeyCode(), 'w');
}

TEST_F(KeyboardTest, ReadingAnEmptyQueueWaitsThroughTheFrontEnd) {
  support::TestFrontEnd front_end;
  // The key the front end hands over when the read has to wait for one.
  front_end.wait_answer = pc::KeyWord{'x', 0x2D};
  pc::SetFrontEnd(&front_end);
  EXPECT_FALSE(pc::WaitingForKey());
  EXPECT_EQ(pc::ReadKeyCode(), 'x');
  EXPECT_EQ(front_end.waits, 1);
  // The flag must be down again once the wait has ended.
  EXPECT_FALSE(pc::WaitingForKey());

  // The queue is empty here, and the count of 1 below shows that the earlier read waited without
  // polling.
  pc::KeyWaiting();
  EXPECT_EQ(front_end.polls, 1) << "a poll lets the front end take in outside events";
}

TEST(KeyNames, NamesGiveTheKeyWordsTheBiosGives) {
  const std::pair<const char*, KeyWord> cases[] = {
      {"esc", {27, 0x01}},
      {"space", {32, 0x39}},
      {"enter", {13, 0x1C}},
      {"a", {'a', 0x1E}},
      {"m", {'m', 0x32}},
      {"z", {'z', 0x2C}},
      {"0", {'0', 0x0B}},
      {"1", {'1', 0x02}},
      {"9", {'9', 0x0A}},
      {"up", {0, 0x48}},
      {"down", {0, 0x50}},
      {"left", {0, 0x4B}},
      {"right", {0, 0x4D}},
      {"f1", {0, 0x3B}},
      {"f10", {0, 0x44}},
      {"f11", {0, 0x85}},
      {"f12", {0, 0x86}},
      // Upper case names the same keys: a letter is the key, not the capital it would type.
      {"A", {'a', 0x1E}},
      {"Z", {'z', 0x2C}},
      {"ESC", {27, 0x01}},
      {"Space", {32, 0x39}},
      {"F12", {0, 0x86}},
  };
  for (const auto& [name, expected] : cases) {
    const auto key = pc::KeyWordByName(name);
    // Stops the test for an unknown name, since the lines below dereference the result.
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key->character, expected.character) << name;
    EXPECT_EQ(key->scan_code, expected.scan_code) << name;
  }
}

TEST(KeyNames, UnknownNamesGiveNothing) {
  // These lie just outside the table: f0 and f13 on either side of f1 to f12, the long form of
  // esc, two letters together, and a blank where the name is "space".
  for (const char* name : {"", "Escape", "f0", "f13", "ab", " ", "-"}) {
    EXPECT_FALSE(pc::KeyWordByName(name)) << '"' << name << '"';
  }
}

}  // namespace
