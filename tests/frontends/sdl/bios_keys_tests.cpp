/*
 * Checks how BiosKeyFor turns an SDL scancode and modifier state into the character and scan code
 * of a BIOS key, or into nothing. The first test compares it with a table of literal values; the
 * second compares it with pc::KeyWordByName, so that a key named in a script and the same key
 * pressed in the window give the program the same word. Both call the function directly with SDL
 * constants and need no window.
 */
#include "frontends/sdl/bios_keys.h"
#include "pc/services/key_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace frontends {
namespace {

struct KeyCase {
  const char* what;
  SDL_Scancode scancode;
  uint16_t modifiers;
  // No value means that the press types nothing. That differs from a character of 0, which marks a
  // key known by its scan code alone, such as an arrow.
  std::optional<pc::KeyWord> expected;
};

TEST(BiosKeyFor, GivesTheBiosCharacterAndScanCode) {
  // The modifiers change the word in different ways. Shift and Caps Lock change only a letter's
  // character and cancel each other out; Ctrl+c gives 3 but keeps scan code 0x2E; Alt sets the
  // character to 0. Function keys change their scan code instead: F1 is 0x3B, and with Shift 0x54.
  // On the keypad Num Lock picks digit or arrow, and Shift reverses the choice.
  const KeyCase cases[] = {
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, pc::KeyWord{27, 0x01}},
      {"space", SDL_SCANCODE_SPACE, KMOD_NONE, pc::KeyWord{' ', 0x39}},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, pc::KeyWord{13, 0x1C}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, pc::KeyWord{13, 0x1C}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, pc::KeyWord{8, 0x0E}},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, pc::KeyWord{9, 0x0F}},
      {"Shift+Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, pc::KeyWord{0, 0x0F}},
      {"a", SDL_SCANCODE_A, KMOD_NONE, pc::KeyWord{'a', 0x1E}},
      {"Shift+a", SDL_SCANCODE_A, KMOD_RSHIFT, pc::KeyWord{'A', 0x1E}},
      {"Caps Lock a", SDL_SCANCODE_A, KMOD_CAPS, pc::KeyWord{'A', 0x1E}},
      {"Caps Lock Shift+a", SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, pc::KeyWord{'a', 0x1E}},
      {"Caps Lock leaves digits", SDL_SCANCODE_1, KMOD_CAPS, pc::KeyWord{'1', 0x02}},
      {"z", SDL_SCANCODE_Z, KMOD_NONE, pc::KeyWord{'z', 0x2C}},
      {"0", SDL_SCANCODE_0, KMOD_NONE, pc::KeyWord{'0', 0x0B}},
      {"Shift+2", SDL_SCANCODE_2, KMOD_LSHIFT, pc::KeyWord{'@', 0x03}},
      {"Shift+/", SDL_SCANCODE_SLASH, KMOD_LSHIFT, pc::KeyWord{'?', 0x35}},
      {"Ctrl+c", SDL_SCANCODE_C, KMOD_LCTRL, pc::KeyWord{3, 0x2E}},
      {"Alt+x", SDL_SCANCODE_X, KMOD_LALT, pc::KeyWord{0, 0x2D}},
      {"Alt+1", SDL_SCANCODE_1, KMOD_LALT, pc::KeyWord{0, 0x78}},
      {"Alt+=", SDL_SCANCODE_EQUALS, KMOD_RALT, pc::KeyWord{0, 0x83}},
      {"up", SDL_SCANCODE_UP, KMOD_NONE, pc::KeyWord{0, 0x48}},
      {"down", SDL_SCANCODE_DOWN, KMOD_NONE, pc::KeyWord{0, 0x50}},
      {"left", SDL_SCANCODE_LEFT, KMOD_NONE, pc::KeyWord{0, 0x4B}},
      {"right", SDL_SCANCODE_RIGHT, KMOD_NONE, pc::KeyWord{0, 0x4D}},
      {"Home", SDL_SCANCODE_HOME, KMOD_NONE, pc::KeyWord{0, 0x47}},
      {"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, pc::KeyWord{0, 0x53}},
      {"Num Lock keypad 8", SDL_SCANCODE_KP_8, KMOD_NUM, pc::KeyWord{'8', 0x48}},
      {"keypad 8 as up", SDL_SCANCODE_KP_8, KMOD_NONE, pc::KeyWord{0, 0x48}},
      {"Shift inverts Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, pc::KeyWord{0, 0x48}},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, pc::KeyWord{0, 0x3B}},
      {"F10", SDL_SCANCODE_F10, KMOD_NONE, pc::KeyWord{0, 0x44}},
      {"F11", SDL_SCANCODE_F11, KMOD_NONE, pc::KeyWord{0, 0x85}},
      {"F12", SDL_SCANCODE_F12, KMOD_NONE, pc::KeyWord{0, 0x86}},
      {"Shift+F1", SDL_SCANCODE_F1, KMOD_LSHIFT, pc::KeyWord{0, 0x54}},
      {"Ctrl+F10", SDL_SCANCODE_F10, KMOD_RCTRL, pc::KeyWord{0, 0x67}},
      {"Alt+F12", SDL_SCANCODE_F12, KMOD_LALT, pc::KeyWord{0, 0x8C}},
      {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {"Caps Lock alone", SDL_SCANCODE_CAPSLOCK, KMOD_NONE, std::nullopt},
      {"Ctrl+1 types nothing", SDL_SCANCODE_1, KMOD_LCTRL, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    const std::optional<pc::KeyWord> word = BiosKeyFor(c.scancode, c.modifiers);
    // Presence is compared first and stops the test on a difference, so past the next line both
    // values exist and may be dereferenced.
    ASSERT_EQ(word.has_value(), c.expected.has_value()) << c.what;
    if (!word) continue;
    EXPECT_EQ(word->character, c.expected->character) << c.what;
    EXPECT_EQ(word->scan_code, c.expected->scan_code) << c.what;
  }
}

TEST(BiosKeyFor, AgreesWithTheKeyScriptNames) {
  // One or more keys of each kind: control keys, letters, a digit, arrows and function keys. F11
  // is listed beside F5 because its scan code, 0x85, does not follow on from F10's 0x44.
  const std::pair<const char*, SDL_Scancode> names[] = {
      {"esc", SDL_SCANCODE_ESCAPE}, {"space", SDL_SCANCODE_SPACE}, {"enter", SDL_SCANCODE_RETURN},
      {"q", SDL_SCANCODE_Q},        {"m", SDL_SCANCODE_M},         {"7", SDL_SCANCODE_7},
      {"up", SDL_SCANCODE_UP},      {"right", SDL_SCANCODE_RIGHT}, {"f5", SDL_SCANCODE_F5},
      {"f11", SDL_SCANCODE_F11},
  };
  for (const auto& [name, scancode] : names) {
    const std::optional<pc::KeyWord> named = pc::KeyWordByName(name);
    const std::optional<pc::KeyWord> typed = BiosKeyFor(scancode, KMOD_NONE);
    // Both lookups must give a word before their fields are read; an unknown name would otherwise
    // be dereferenced.
    ASSERT_TRUE(named.has_value()) << name;
    ASSERT_TRUE(typed.has_value()) << name;
    EXPECT_EQ(typed->character, named->character) << name;
    EXPECT_EQ(typed->scan_code, named->scan_code) << name;
  }
}

}  // namespace
}  // namespace frontends
