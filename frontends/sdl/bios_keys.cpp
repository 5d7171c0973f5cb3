/*
 * Turns an SDL key press into the character and scan code pair of the PC BIOS. BiosKeyFor looks
 * the key up by its place on the keyboard in four tables, one for each way modifiers act on a key,
 * and the table's own function then picks the pair. No SDL scancode is in two tables, so the
 * search order does not affect the result. Nothing is kept between calls: the locks and held keys
 * all come in through `modifiers`.
 */
#include "frontends/sdl/bios_keys.h"

#include <array>

namespace frontends {

namespace {

// One key of the US keyboard: its set-1 scan code and the characters it types.
struct TypingKey {
  // Only the lookup uses this SDL number; `scan_code` is the one that goes into the key word.
  SDL_Scancode scancode;
  uint8_t scan_code;
  // Also decides how Alt, Ctrl and Caps Lock treat the key, so letters must stand here in lower
  // case.
  char plain;
  char shifted;
};

// The gaps in the scan codes are keys handled elsewhere: 0Eh, 0Fh and 1Ch are in kControlKeys,
// while 1Dh and 2Ah are Ctrl and left Shift, which give no key word.
constexpr std::array kTypingKeys = {
    TypingKey{SDL_SCANCODE_1, 0x02, '1', '!'},
    TypingKey{SDL_SCANCODE_2, 0x03, '2', '@'},
    TypingKey{SDL_SCANCODE_3, 0x04, '3', '#'},
    TypingKey{SDL_SCANCODE_4, 0x05, '4', '$'},
    TypingKey{SDL_SCANCODE_5, 0x06, '5', '%'},
    TypingKey{SDL_SCANCODE_6, 0x07, '6', '^'},
    TypingKey{SDL_SCANCODE_7, 0x08, '7', '&'},
    TypingKey{SDL_SCANCODE_8, 0x09, '8', '*'},
    TypingKey{SDL_SCANCODE_9, 0x0A, '9', '('},
    TypingKey{SDL_SCANCODE_0, 0x0B, '0', ')'},
    TypingKey{SDL_SCANCODE_MINUS, 0x0C, '-', '_'},
    TypingKey{SDL_SCANCODE_EQUALS, 0x0D, '=', '+'},
    TypingKey{SDL_SCANCODE_Q, 0x10, 'q', 'Q'},
    TypingKey{SDL_SCANCODE_W, 0x11, 'w', 'W'},
    TypingKey{SDL_SCANCODE_E, 0x12, 'e', 'E'},
    TypingKey{SDL_SCANCODE_R, 0x13, 'r', 'R'},
    TypingKey{SDL_SCANCODE_T, 0x14, 't', 'T'},
    TypingKey{SDL_SCANCODE_Y, 0x15, 'y', 'Y'},
    TypingKey{SDL_SCANCODE_U, 0x16, 'u', 'U'},
    TypingKey{SDL_SCANCODE_I, 0x17, 'i', 'I'},
    TypingKey{SDL_SCANCODE_O, 0x18, 'o', 'O'},
    TypingKey{SDL_SCANCODE_P, 0x19, 'p', 'P'},
    TypingKey{SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{'},
    TypingKey{SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}'},
    TypingKey{SDL_SCANCODE_A, 0x1E, 'a', 'A'},
    TypingKey{SDL_SCANCODE_S, 0x1F, 's', 'S'},
    TypingKey{SDL_SCANCODE_D, 0x20, 'd', 'D'},
    TypingKey{SDL_SCANCODE_F, 0x21, 'f', 'F'},
    TypingKey{SDL_SCANCODE_G, 0x22, 'g', 'G'},
    TypingKey{SDL_SCANCODE_H, 0x23, 'h', 'H'},
    TypingKey{SDL_SCANCODE_J, 0x24, 'j', 'J'},
    TypingKey{SDL_SCANCODE_K, 0x25, 'k', 'K'},
    TypingKey{SDL_SCANCODE_L, 0x26, 'l', 'L'},
    TypingKey{SDL_SCANCODE_SEMICOLON, 0x27, ';', ':'},
    TypingKey{SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"'},
    TypingKey{SDL_SCANCODE_GRAVE, 0x29, '`', '~'},
    TypingKey{SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|'},
    TypingKey{SDL_SCANCODE_Z, 0x2C, 'z', 'Z'},
    TypingKey{SDL_SCANCODE_X, 0x2D, 'x', 'X'},
    TypingKey{SDL_SCANCODE_C, 0x2E, 'c', 'C'},
    TypingKey{SDL_SCANCODE_V, 0x2F, 'v', 'V'},
    TypingKey{SDL_SCANCODE_B, 0x30, 'b', 'B'},
    TypingKey{SDL_SCANCODE_N, 0x31, 'n', 'N'},
    TypingKey{SDL_SCANCODE_M, 0x32, 'm', 'M'},
    TypingKey{SDL_SCANCODE_COMMA, 0x33, ',', '<'},
    TypingKey{SDL_SCANCODE_PERIOD, 0x34, '.', '>'},
    TypingKey{SDL_SCANCODE_SLASH, 0x35, '/', '?'},
    TypingKey{SDL_SCANCODE_SPACE, 0x39, ' ', ' '},
};

// Keys with a control character of their own: Esc 27, Backspace 8, Tab 9, Enter 13.
struct ControlKey {
  SDL_Scancode scancode;
  uint8_t scan_code;
  uint8_t character;
};

// Keypad Enter and keypad / share both character and scan code with their main-block twins, so the
// program cannot tell them apart. Keypad *, - and + have scan codes of their own and type the same
// character whatever Num Lock says.
constexpr std::array kControlKeys = {
    ControlKey{SDL_SCANCODE_ESCAPE, 0x01, 27},       ControlKey{SDL_SCANCODE_BACKSPACE, 0x0E, 8},
    ControlKey{SDL_SCANCODE_TAB, 0x0F, 9},           ControlKey{SDL_SCANCODE_RETURN, 0x1C, 13},
    ControlKey{SDL_SCANCODE_KP_ENTER, 0x1C, 13},     ControlKey{SDL_SCANCODE_KP_DIVIDE, 0x35, '/'},
    ControlKey{SDL_SCANCODE_KP_MULTIPLY, 0x37, '*'}, ControlKey{SDL_SCANCODE_KP_MINUS, 0x4A, '-'},
    ControlKey{SDL_SCANCODE_KP_PLUS, 0x4E, '+'},
};

// The cursor block and the keypad: extended keys (character 0) unless Num Lock makes a keypad
// key type its digit.
struct NavigationKey {
  SDL_Scancode scancode;
  uint8_t scan_code;
  char num_lock_character;  // 0 for the keys Num Lock does not change
};

// A cursor key and its keypad twin share a scan code: Home and keypad 7 both give 0 and 47h while
// the keypad is not typing digits. Keypad 5 has no twin in the cursor block.
constexpr std::array kNavigationKeys = {
    NavigationKey{SDL_SCANCODE_HOME, 0x47, 0},        NavigationKey{SDL_SCANCODE_UP, 0x48, 0},
    NavigationKey{SDL_SCANCODE_PAGEUP, 0x49, 0},      NavigationKey{SDL_SCANCODE_LEFT, 0x4B, 0},
    NavigationKey{SDL_SCANCODE_RIGHT, 0x4D, 0},       NavigationKey{SDL_SCANCODE_END, 0x4F, 0},
    NavigationKey{SDL_SCANCODE_DOWN, 0x50, 0},        NavigationKey{SDL_SCANCODE_PAGEDOWN, 0x51, 0},
    NavigationKey{SDL_SCANCODE_INSERT, 0x52, 0},      NavigationKey{SDL_SCANCODE_DELETE, 0x53, 0},
    NavigationKey{SDL_SCANCODE_KP_7, 0x47, '7'},      NavigationKey{SDL_SCANCODE_KP_8, 0x48, '8'},
    NavigationKey{SDL_SCANCODE_KP_9, 0x49, '9'},      NavigationKey{SDL_SCANCODE_KP_4, 0x4B, '4'},
    NavigationKey{SDL_SCANCODE_KP_5, 0x4C, '5'},      NavigationKey{SDL_SCANCODE_KP_6, 0x4D, '6'},
    NavigationKey{SDL_SCANCODE_KP_1, 0x4F, '1'},      NavigationKey{SDL_SCANCODE_KP_2, 0x50, '2'},
    NavigationKey{SDL_SCANCODE_KP_3, 0x51, '3'},      NavigationKey{SDL_SCANCODE_KP_0, 0x52, '0'},
    NavigationKey{SDL_SCANCODE_KP_PERIOD, 0x53, '.'},
};

// Function keys: the BIOS gives plain, Shift, Ctrl and Alt their own scan codes.
struct FunctionKey {
  SDL_Scancode scancode;
  uint8_t plain, shifted, control, alt;
};

constexpr std::array kFunctionKeys = {
    FunctionKey{SDL_SCANCODE_F1, 0x3B, 0x54, 0x5E, 0x68},
    FunctionKey{SDL_SCANCODE_F2, 0x3C, 0x55, 0x5F, 0x69},
    FunctionKey{SDL_SCANCODE_F3, 0x3D, 0x56, 0x60, 0x6A},
    FunctionKey{SDL_SCANCODE_F4, 0x3E, 0x57, 0x61, 0x6B},
    FunctionKey{SDL_SCANCODE_F5, 0x3F, 0x58, 0x62, 0x6C},
    FunctionKey{SDL_SCANCODE_F6, 0x40, 0x59, 0x63, 0x6D},
    FunctionKey{SDL_SCANCODE_F7, 0x41, 0x5A, 0x64, 0x6E},
    FunctionKey{SDL_SCANCODE_F8, 0x42, 0x5B, 0x65, 0x6F},
    FunctionKey{SDL_SCANCODE_F9, 0x43, 0x5C, 0x66, 0x70},
    FunctionKey{SDL_SCANCODE_F10, 0x44, 0x5D, 0x67, 0x71},
    FunctionKey{SDL_SCANCODE_F11, 0x85, 0x87, 0x89, 0x8B},
    FunctionKey{SDL_SCANCODE_F12, 0x86, 0x88, 0x8A, 0x8C},
};

// Alt with a digit-row key gives 0 and 78h onwards (Alt+1 .. Alt+=).
constexpr uint8_t kAltDigitRowBase = 0x78;

// Expects a TypingKey's `plain` character; an upper-case letter would not count.
bool IsLetter(char c) {
  return c >= 'a' && c <= 'z';
}

// Alt is tested before Ctrl, and Ctrl before Shift, so Ctrl+Alt+A gives the same as Alt+A. Each
// KMOD mask covers the left and right key, and either one is enough.
std::optional<pc::KeyWord> TypingKeyWord(const TypingKey& key, uint16_t modifiers) {
  const bool alt = modifiers & KMOD_ALT;
  const bool control = modifiers & KMOD_CTRL;
  const bool shift = modifiers & KMOD_SHIFT;
  if (alt) {
    // Character 0 marks an extended key, which the program knows by its scan code: Alt+Q gives 0
    // and 10h.
    if (IsLetter(key.plain)) return pc::KeyWord{0, key.scan_code};
    // The digit row does not keep its scan codes under Alt. Alt+1 (02h) becomes 78h, Alt+0 (0Bh)
    // becomes 81h and Alt+= (0Dh) becomes 83h.
    if (key.scan_code >= 0x02 && key.scan_code <= 0x0D) {
      return pc::KeyWord{0, static_cast<uint8_t>(kAltDigitRowBase + key.scan_code - 0x02)};
    }
    // Alt with punctuation or the space bar queues nothing.
    return std::nullopt;
  }
  if (control) {
    // Letters become control characters 1 to 26 and keep their scan code: Ctrl+C gives 3 and 2Eh,
    // Ctrl+Z gives 26 and 2Ch.
    if (IsLetter(key.plain))
      return pc::KeyWord{static_cast<uint8_t>(key.plain - 'a' + 1), key.scan_code};
    if (key.plain == ' ') return pc::KeyWord{' ', key.scan_code};
    // Ctrl with a digit or punctuation key queues nothing.
    return std::nullopt;
  }
  bool upper = shift;
  // Caps Lock reverses Shift for letters alone: with both on, the A key types `a`, while the 1 key
  // types `!` with Shift whether Caps Lock is on or not.
  if (IsLetter(key.plain) && (modifiers & KMOD_CAPS)) upper = !upper;
  return pc::KeyWord{static_cast<uint8_t>(upper ? key.shifted : key.plain), key.scan_code};
}

std::optional<pc::KeyWord> ControlKeyWord(const ControlKey& key, uint16_t modifiers) {
  // Shift+Tab keeps Tab's scan code but has character 0 instead of 9, which is how a program tells
  // the two apart. No other key in this table looks at the modifiers.
  if (key.scancode == SDL_SCANCODE_TAB && (modifiers & KMOD_SHIFT)) return pc::KeyWord{0, 0x0F};
  return pc::KeyWord{key.character, key.scan_code};
}

std::optional<pc::KeyWord> NavigationKeyWord(const NavigationKey& key, uint16_t modifiers) {
  // Shift reverses Num Lock, so exactly one of the two must be on for a digit. Keypad 7 gives `7`
  // and 47h with Num Lock alone or Shift alone, but 0 and 47h with both or neither. Keys whose
  // `num_lock_character` is 0 stay extended in every case.
  const bool digit = key.num_lock_character != 0 &&
                     (((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0));
  if (digit) return pc::KeyWord{static_cast<uint8_t>(key.num_lock_character), key.scan_code};
  return pc::KeyWord{0, key.scan_code};
}

// One modifier decides, Alt before Ctrl before Shift: Ctrl+Shift+F1 gives 5Eh, the same as
// Ctrl+F1. The character is 0 throughout, so the scan code alone carries the modifier.
pc::KeyWord FunctionKeyWord(const FunctionKey& key, uint16_t modifiers) {
  if (modifiers & KMOD_ALT) return {0, key.alt};
  if (modifiers & KMOD_CTRL) return {0, key.control};
  if (modifiers & KMOD_SHIFT) return {0, key.shifted};
  return {0, key.plain};
}

}  // namespace

// A key found in a table can still give no key word, as Ctrl+1 does; the search ends there and
// does not try the later tables.
std::optional<pc::KeyWord> BiosKeyFor(SDL_Scancode scancode, uint16_t modifiers) {
  for (const TypingKey& key : kTypingKeys) {
    if (key.scancode == scancode) return TypingKeyWord(key, modifiers);
  }
  for (const ControlKey& key : kControlKeys) {
    if (key.scancode == scancode) return ControlKeyWord(key, modifiers);
  }
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.scancode == scancode) return NavigationKeyWord(key, modifiers);
  }
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.scancode == scancode) return FunctionKeyWord(key, modifiers);
  }
  // Shift, Ctrl, Alt and the locks end up here because no table lists them, as does any other key
  // without an entry.
  return std::nullopt;
}

}  // namespace frontends
