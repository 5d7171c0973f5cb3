#include "pc/services/key_names.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace pc {

namespace {

struct NamedKey {
  std::string_view name;
  KeyWord key;
};

// Key words as INT 16h AH=00h gives them: character code, scan code of the key's position.
constexpr std::array<NamedKey, 19> kNamedKeys{{
    {"esc", {27, 0x01}}, {"space", {' ', 0x39}}, {"enter", {13, 0x1C}}, {"up", {0, 0x48}},
    {"down", {0, 0x50}}, {"left", {0, 0x4B}},    {"right", {0, 0x4D}},  {"f1", {0, 0x3B}},
    {"f2", {0, 0x3C}},   {"f3", {0, 0x3D}},      {"f4", {0, 0x3E}},     {"f5", {0, 0x3F}},
    {"f6", {0, 0x40}},   {"f7", {0, 0x41}},      {"f8", {0, 0x42}},     {"f9", {0, 0x43}},
    {"f10", {0, 0x44}},  {"f11", {0, 0x85}},     {"f12", {0, 0x86}},
}};

// Scan codes of the letter keys a..z and the digit keys 0..9 on the US layout.
constexpr std::array<uint8_t, 26> kLetterScanCodes{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr std::array<uint8_t, 10> kDigitScanCodes{0x0B, 0x02, 0x03, 0x04, 0x05,
                                                  0x06, 0x07, 0x08, 0x09, 0x0A};

}  // namespace

std::optional<KeyWord> KeyWordByName(std::string_view typed) {
  // "A" and "Esc" name the same keys as "a" and "esc": the key, not the character it types.
  std::string name(typed);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return KeyWord{static_cast<uint8_t>(name[0]), kLetterScanCodes[name[0] - 'a']};
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return KeyWord{static_cast<uint8_t>(name[0]), kDigitScanCodes[name[0] - '0']};
  }
  return std::nullopt;
}

}  // namespace pc
