// Text from a user's file or command line, made safe to show in a message line: a terminal
// takes control characters as commands (an escape sequence can retitle it or move the
// cursor), a NUL would end the line early, and a megabyte-long word makes a megabyte line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Long enough for any word a user would recognise, short enough for one line.
inline constexpr size_t kShownWordCharacters = 40;

// The length of the UTF-8 sequence at `at` in `text`, its code point in `code`; 0 when the
// bytes there are not UTF-8: cut short, overlong (C0 AF would pass for "/"), a surrogate or
// past U+10FFFF.
size_t Utf8Length(std::string_view text, size_t at, char32_t& code);

// `text` with every control character (C0, DEL, C1) and every byte that is not UTF-8 written
// as an escape (\t, \n, \r, \xNN), and, beyond `most_characters` characters, cut with "..."
// and its whole length in bytes.
std::string ShownText(std::string_view text, size_t most_characters = kShownWordCharacters);

// A whole message line: every character made safe, none cut.
std::string ShownLine(std::string_view line);

}  // namespace app
