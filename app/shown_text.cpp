/*
 * Makes text fit for a message line by copying readable characters and escaping the rest.
 * ShownText walks the text one sequence at a time, asks Utf8Length how long it is, and either
 * copies it or escapes its bytes. ShownLine is the same walk without a limit.
 */
#include "app/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace app {

size_t Utf8Length(std::string_view text, size_t at, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t first = byte(at);
  if (first < 0x80) return code = first, 1;
  const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
  if (length == 0 || first > 0xF4 || at + length > text.size()) return 0;
  // Keeps the lead byte's payload bits, 5, 4 or 3 of them for lengths 2, 3 and 4: C3 A9 gives 3,
  // then 3 * 64 + 0x29 = 0xE9.
  code = first & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

namespace {

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendEscaped(std::string& out, uint8_t byte) {
  if (byte == '\t') return out.append("\\t"), void();
  if (byte == '\n') return out.append("\\n"), void();
  if (byte == '\r') return out.append("\\r"), void();
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  out += escape;
}

}  // namespace

std::string ShownText(std::string_view text, size_t most_characters) {
  std::string shown;
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++characters) {
    // Tested only while text is left, so a text of exactly `most_characters` is not cut; an
    // escaped sequence counts as one character.
    if (characters == most_characters) {
      shown += "... (" + std::to_string(text.size()) + " bytes)";
      break;
    }
    char32_t code = 0;
    const size_t length = Utf8Length(text, at, code);
    if (length == 0 || IsControl(code)) {
      // A C1 control is escaped byte by byte, as a broken sequence is.
      for (size_t i = 0; i < (length ? length : 1); ++i)
        AppendEscaped(shown, static_cast<uint8_t>(text[at + i]));
      at += length ? length : 1;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

std::string ShownLine(std::string_view line) {
  return ShownText(line, std::string_view::npos);
}

}  // namespace app
