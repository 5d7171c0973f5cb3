/*
 * Turns the credits text into the page's cells, each a character byte followed by its attribute
 * byte. ParseCredits fills the page with blanks, then walks each line: a tag in braces goes to
 * ApplyTag, which changes the running attribute, and anything else is decoded from UTF-8, looked
 * up in code page 437 and written at the current column. The attribute lives outside the row loop,
 * so colours last until the next tag. The first error ends the parse, with the cells before it
 * already written.
 */
#include "tools/make/credits_text.h"

#include <algorithm>
#include <sstream>

#include "app/shown_text.h"
#include "tools/font_embed/code_page_437.h"

namespace tools {

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kStartAttribute = 0x07;  // light grey on black

// A name's index is its number in the attribute byte, so the order must stay.
constexpr const char* kColourNames[16] = {"black",    "blue",         "green",      "cyan",
                                          "red",      "magenta",      "brown",      "lightgrey",
                                          "darkgrey", "lightblue",    "lightgreen", "lightcyan",
                                          "lightred", "lightmagenta", "yellow",     "white"};

int Colour(const std::string& name) {
  for (int i = 0; i < 16; ++i)
    if (name == kColourNames[i]) return i;
  return -1;
}

// The words of a {...} tag applied to `attribute`; false when they mean nothing.
bool ApplyTag(const std::string& tag, uint8_t& attribute, std::string& why) {
  std::istringstream words(tag);
  std::string first, on, second, extra;
  // Words that are absent stay empty, and the fourth is read only to catch a tag that says too
  // much.
  words >> first >> on >> second >> extra;
  if (first == "blink" && on.empty()) {
    attribute |= kBlinkBit;
    return true;
  }
  if (first == "steady" && on.empty()) {
    attribute &= ~kBlinkBit & 0xFF;
    return true;
  }
  const int foreground = Colour(first);
  if (foreground < 0) {
    why = "\"{" + app::ShownText(tag) +
          "}\": no such colour (black, blue, ... yellow, white) or blink, steady";
    return false;
  }
  int background = attribute >> 4 & 7;
  if (!on.empty()) {
    background = Colour(second);
    if (on != "on" || background < 0 || !extra.empty()) {
      why = "\"{" + app::ShownText(tag) + "}\": write {COLOUR} or {COLOUR on BACKGROUND}";
      return false;
    }
    // A background above 7 would reach into bit 7, which is the blink bit.
    if (background > 7) {
      why = "\"" + app::ShownText(second) +
            "\" cannot be a background; backgrounds are the first eight colours";
      return false;
    }
  }
  // {yellow on blue} gives 1 << 4 | 14 = 0x1E, or 0x9E while blinking; blinking outlasts a change
  // of colour.
  attribute = static_cast<uint8_t>((attribute & kBlinkBit) | background << 4 | foreground);
  return true;
}

// Lies above the last Unicode code point, 0x10FFFF, so no real character equals it.
constexpr char32_t kBrokenUtf8 = 0xFFFFFFFF;

// The next character of UTF-8 text at `at`, moving past it; kBrokenUtf8 for bytes that are not
// UTF-8, the first of them passed.
char32_t NextCharacter(const std::string& text, size_t& at) {
  char32_t code = 0;
  const size_t length = app::Utf8Length(text, at, code);
  at += length ? length : 1;
  return length ? code : kBrokenUtf8;
}

// The PC's character for `code`, or -1 when code page 437 has none.
int PcCharacter(char32_t code) {
  const auto found = std::find(kCodePage437.begin(), kCodePage437.end(), code);
  return found == kCodePage437.end() ? -1 : static_cast<int>(found - kCodePage437.begin());
}

// Why `code` cannot be shown, when it cannot.
std::string WhyNotShown(char32_t code) {
  if (code == '\t') return "a tab; the page has no tab stops, so write the spaces it stands for";
  if (code == kBrokenUtf8) return "bytes that are not UTF-8; save the text as UTF-8";
  if (code < 32 || code == 127)
    return "a control character (" + app::ShownText(std::string(1, static_cast<char>(code))) +
           "); the page shows only characters";
  return "a character the PC's screen does not have (code page 437, UTF-8 text)";
}

}  // namespace

bool ParseCredits(const std::string& text, const std::string& file, CreditsCells& cells,
                  std::string& error) {
  for (size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = kStartAttribute;
  }
  auto fail = [&](int line, size_t column, const std::string& reason) {
    error = file + ":" + std::to_string(line) + ":" + std::to_string(column + 1) + ": " + reason;
    return false;
  };
  // Editors on some systems begin a UTF-8 file with a byte-order mark.
  std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
  std::string line;
  uint8_t attribute = kStartAttribute;
  // getline yields no further line for a newline at the very end, so 25 lines that end in one are
  // still 25 rows.
  for (int row = 0; std::getline(in, line); ++row) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (row >= kRows) return fail(row + 1, 0, "the page has 25 rows; this line is the 26th");
    const int width = row == kRows - 1 ? kColumns - 1 : kColumns;
    int column = 0;
    // Errors count characters from 1, as an editor does.
    size_t character = 0;
    for (size_t i = 0; i < line.size(); ++character) {
      if (line[i] == '{' && (i + 1 >= line.size() || line[i + 1] != '{')) {
        const size_t close = line.find('}', i);
        if (close == std::string::npos)
          return fail(row + 1, character, "a \"{\" without its \"}\"");
        std::string why;
        if (!ApplyTag(line.substr(i + 1, close - i - 1), attribute, why))
          return fail(row + 1, character, why);
        // The loop's own step adds the last one: for {white}, 6 here and 1 there make 7
        // characters.
        character += close - i;
        i = close + 1;
        continue;
      }
      if (line[i] == '{') ++i;
      const char32_t code = NextCharacter(line, i);
      // Control codes are refused before the lookup; the PC's symbols 1-31 are reached through
      // their own Unicode characters, as U+2665 for code 3.
      const int pc = code < 32 || code == 127 ? -1 : PcCharacter(code);
      if (pc < 0) return fail(row + 1, character, WhyNotShown(code));
      // Tested only when a character is about to be written, so a tag may still follow a full row.
      if (column >= width)
        return fail(
            row + 1, character,
            "the line is longer than " + std::to_string(width) + " characters" +
                (row == kRows - 1 ? " (the last row's last cell would scroll the page)" : ""));
      // Row 1, column 2 is cell 82, bytes 164 and 165.
      cells[(row * kColumns + column) * 2] = static_cast<uint8_t>(pc);
      cells[(row * kColumns + column) * 2 + 1] = attribute;
      ++column;
    }
  }
  return true;
}

}  // namespace tools
