/*
 * Checks the queue between QueueKey and ReadKeyCode, and the lookup of keys by name. A key word
 * pairs a character with a scan code: an ordinary key reads as its character alone, while one with
 * character 0 takes two reads, 0 and then the scan code. Reading an empty queue hands over to the
 * front end, which a recording one makes visible.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine_fixture.h"
#include "platform/key_input.h"
#include "platform/keyboard.h"

namespace {

using platform::KeyWord;

class KeyboardTest : public MachineTest {};

TEST_F(KeyboardTest, KeysComeOutInTheOrderTheyWereTyped) {
  platform::QueueKey({'a', 0x1E});
  platform::QueueKey({27, 0x01});
  EXPECT_TRUE(platform::KeyWaiting());
  EXPECT_EQ(platform::ReadKeyCode(), 'a');
  EXPECT_EQ(platform::ReadKeyCode(), 27);
  EXPECT_FALSE(platform::KeyWaiting());
}

TEST_F(KeyboardTest, AnExtendedKeyGivesZeroThenItsScanCode) {
  platform::QueueKey({0, 0x48});
  EXPECT_EQ(platform::ReadKeyCode(), 0);
  // If the second half did not count as waiting, a caller that polls before each read would lose
  // it.
  EXPECT_TRUE(platform::KeyWaiting()) << "the second half is still pending";
  EXPECT_TRUE(platform::KeyWaiting()) << "asking consumes nothing";
  EXPECT_EQ(platform::ReadKeyCode(), 0x48);
  EXPECT_FALSE(platform::KeyWaiting());
}

TEST_F(KeyboardTest, TheQueueHoldsFifteenKeysAndDropsTheRest) {
  // Of the twenty keys from 'a' to 't' the first fifteen stay, so a full queue refuses the newest
  // key and does not overwrite the oldest.
  for (int i = 0; i < 20; ++i) platform::QueueKey({static_cast<uint8_t>('a' + i), 0});
  std::string read;
  while (platform::KeyWaiting()) read += static_cast<char>(platform::ReadKeyCode());
  EXPECT_EQ(read, "abcdefghijklmno");

  platform::QueueKey({'z', 0x2C});
  EXPECT_EQ(platform::ReadKeyCode(), 'z') << "room again once read";
}

TEST_F(KeyboardTest, FlushDropsEveryPendingKey) {
  for (int i = 0; i < 5; ++i) platform::QueueKey({'q', 0x10});
  platform::FlushKeyboard();
  EXPECT_FALSE(platform::KeyWaiting());
  platform::QueueKey({'w', 0x11});
  EXPECT_EQ(platform::ReadKeyCode(), 'w');
}

TEST_F(KeyboardTest, ReadingAnEmptyQueueWaitsThroughTheFrontEnd) {
  RecordingFrontEnd front_end;
  platform::SetFrontEnd(&front_end);
  EXPECT_FALSE(platform::WaitingForKey());
  // The front end answers by queueing 'x' during the wait, and the read then takes it from the
  // queue.
  EXPECT_EQ(platform::ReadKeyCode(), 'x');
  EXPECT_EQ(front_end.waits, 1);
  // The waiting state must be over once the read returns.
  EXPECT_FALSE(platform::WaitingForKey());

  platform::KeyWaiting();
  // The count is exactly one, so the blocking read above did not poll.
  EXPECT_EQ(front_end.polls, 1) << "a poll lets the front end take in outside events";
}

TEST(KeyNames, NamesGiveTheKeyWordsTheBiosGives) {
  // Scan codes do not follow the names evenly: "0" comes after "9", and F11 jumps to 0x85 although
  // F10 is 0x44.
  const std::pair<const char*, KeyWord> cases[] = {
      {"esc", {27, 0x01}},  {"space", {32, 0x39}}, {"enter", {13, 0x1C}}, {"a", {'a', 0x1E}},
      {"m", {'m', 0x32}},   {"z", {'z', 0x2C}},    {"0", {'0', 0x0B}},    {"1", {'1', 0x02}},
      {"9", {'9', 0x0A}},   {"up", {0, 0x48}},     {"down", {0, 0x50}},   {"left", {0, 0x4B}},
      {"right", {0, 0x4D}}, {"f1", {0, 0x3B}},     {"f10", {0, 0x44}},    {"f11", {0, 0x85}},
      {"f12", {0, 0x86}},
  };
  for (const auto& [name, expected] : cases) {
    const auto key = platform::KeyWordByName(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key->character, expected.character) << name;
    EXPECT_EQ(key->scan_code, expected.scan_code) << name;
  }
}

TEST(KeyNames, UnknownNamesGiveNothing) {
  // Names match exactly and in lower case, function keys run from f1 to f12, and the space bar is
  // known only by its name.
  for (const char* name : {"", "A", "escape", "f0", "f13", "ab", " ", "-"}) {
    EXPECT_FALSE(platform::KeyWordByName(name)) << '"' << name << '"';
  }
}

}  // namespace
